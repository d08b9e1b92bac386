/*
 * Checks the function register reference against a second table kept here by hand. A fixture
 * builds the reference before each of its tests, which then look up registers by number and turn
 * the group found there into a name. Between them they compare group membership over the whole
 * range 9000 to 9999, the naming of groups, sample texts byte for byte, and numbers outside the
 * range. The last test leaves the fixture aside, because it needs a reference that has not been
 * built yet.
 */
#include "core/FunctionRegisterReference.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Cp1251.h"

namespace zq {
namespace {

class FunctionRegisterReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { reference.BuildRegisterReference(); }
  FunctionRegisterReference reference;
};

// Every register that has a function, as runs of consecutive numbers in one group.
struct GroupRun {
  int first;
  int last;
  int group;
};
// Both ends of a run count, so {9000, 9016, 0} stands for 17 registers. Numbers between runs, such
// as 9017 to 9019, have no function. One group may own several runs: group 4 has 9040 to 9049,
// 9110 and 9115 to 9117.
constexpr GroupRun kRuns[] = {
    {9000, 9016, 0},  {9020, 9024, 0},  {9025, 9027, 1},  {9028, 9029, 2},  {9030, 9039, 3},  {9040, 9049, 4},
    {9050, 9053, 5},  {9055, 9059, 5},  {9060, 9065, 6},  {9070, 9089, 7},  {9090, 9095, 8},  {9100, 9103, 9},
    {9110, 9110, 4},  {9115, 9117, 4},  {9120, 9126, 10}, {9128, 9129, 10}, {9130, 9146, 11}, {9148, 9158, 11},
    {9170, 9172, 12}, {9175, 9183, 12}, {9185, 9188, 12}, {9190, 9191, 13}, {9200, 9204, 14}, {9206, 9209, 14},
    {9210, 9213, 15}, {9800, 9804, 16},
};

TEST_F(FunctionRegisterReferenceTest, EveryRegisterHasTheGroupOfItsRunAndNoOtherHasOne) {
  // Lookup reports group -1 for a register without a function, so the slots that no run fills
  // already hold the right answer.
  std::vector<int> expected(FunctionRegisterReference::kRegisters, -1);
  for (const GroupRun& run : kRuns)
    for (int r = run.first; r <= run.last; ++r) expected[r - 9000] = run.group;
  int withFunction = 0;
  for (int r = 9000; r <= 9999; ++r) {
    const FunctionRegister reg = reference.Lookup(r);
    SCOPED_TRACE(r);
    EXPECT_EQ(reg.number, r);
    EXPECT_EQ(reg.group, expected[r - 9000]);
    EXPECT_EQ(reg.description.empty(), reg.group == -1);
    // The reverse is not required: 9032 has a function and a description but no value description.
    if (reg.group == -1) {
      EXPECT_TRUE(reg.valueDescription.empty());
    } else {
      ++withFunction;
    }
  }
  // The sum of the run lengths, written out so that a run changed by mistake in kRuns shows up
  // even if the reference changed with it.
  EXPECT_EQ(withFunction, 169);
}

// A group has a name exactly when some register belongs to it, no two groups share one, and a
// register's group names what the register does.
TEST_F(FunctionRegisterReferenceTest, GroupsOfRegistersAreNamedAndNoOtherGroupIs) {
  std::set<int> used;
  for (const GroupRun& run : kRuns) used.insert(run.group);
  std::set<std::string_view> names;
  for (int g = 0; g < FunctionRegisterReference::kGroupCapacity; ++g) {
    const std::string_view name = reference.GroupName(g);
    SCOPED_TRACE(g);
    EXPECT_EQ(name.empty(), used.count(g) == 0);
    EXPECT_LE(name.size(), FunctionRegisterReference::kTextCapacity);
    if (!name.empty()) {
      EXPECT_TRUE(names.insert(name).second) << "shared by two groups";
    }
  }
  // The -1 that Lookup returns can be passed straight on to GroupName, which answers with an empty
  // name.
  for (int g : {-1, FunctionRegisterReference::kGroupCapacity, INT_MIN, INT_MAX})
    EXPECT_TRUE(reference.GroupName(g).empty()) << g;

  const struct {
    int number;
    std::string_view group;
  } registers[] = {
      {9000, "Графический экран"_cp},
      {9050, "Функции реального времени"_cp},
      {9131, "Прерывания"_cp},
      {9804, "Интерфейс 1-Wire (для устройства \"Тавьеро\")"_cp},
  };
  for (const auto& r : registers)
    EXPECT_EQ(reference.GroupName(reference.Lookup(r.number).group), r.group) << r.number;
}

TEST_F(FunctionRegisterReferenceTest, TextsAreExactBytes) {
  struct Case {
    int number;
    std::string_view description;
    std::string_view valueDescription;
  };
  const Case cases[] = {
      {9000, "Начальные координаты объекта"_cp, "X=0-127, Y=0-63"_cp},
      {9002, "Расстояние между символами "_cp, "X=0-15"_cp},  // trailing blank is part of it
      {9024, "Вывод числа в форматированном виде"_cp, "X-число, Y=1-8 число знаков целой части, Z=0-8 дробной"_cp},
      {9025, "Вывод символа"_cp, "X=0-255 - код"_cp},
      {9032, "Запись и чтение по индексному регистру 0"_cp, ""},
      {9050, "Формирование интервалов (таймер 0)"_cp, "X=0-65535 -10 мс"_cp},
      {9086, "Байт буфера передачи"_cp, ""},
      {9110, "Установка разрядности RY, RZ, RT при выводе"_cp, "X=0 -8 разр., 1 - 14 разр."_cp},
      {9131, "Регистр настройки прерывания 1"_cp, "X=0 -запр., 1-255 - приоритет,  Y - вектор"_cp},
      {9158, "Регистр разр. прерыв. окончание ожидания ответа посл. порта"_cp,
       "X=0 -запр, 1-16 - номер прерывания"_cp},
      {9200, "Регистр разрешения ГИ"_cp, "X=1 - разрешён, 0 - нет"_cp},
      {9209, "Регистр результата выполнения операции"_cp,
       "X=0 - успешно, 1 - требуется продолжение, 2-6 ошибки, 7- ввод числа"_cp},
      {9804, "Чтение значения температуры"_cp, "X - номер датчика"_cp},
  };
  for (const Case& c : cases) {
    const FunctionRegister reg = reference.Lookup(c.number);
    EXPECT_EQ(reg.description, c.description) << c.number;
    EXPECT_EQ(reg.valueDescription, c.valueDescription) << c.number;
  }
  // Code page 1251 takes one byte for each character: 24 letters and 3 blanks, the trailing one
  // included. The same text in UTF-8 would be 51 bytes.
  EXPECT_EQ(reference.Lookup(9002).description.size(), 27u);
}

TEST_F(FunctionRegisterReferenceTest, RegistersOutsideTheRangeHaveNoFunction) {
  // Both neighbours of the range come first. INT_MIN matters because r - 9000 would overflow an
  // int there, so the range must be tested before an index is computed.
  for (int r : {8999, 10000, 0, 99, -1, INT_MIN, INT_MAX}) {
    const FunctionRegister reg = reference.Lookup(r);
    EXPECT_EQ(reg.group, -1) << r;
    EXPECT_TRUE(reg.description.empty()) << r;
    EXPECT_TRUE(reg.valueDescription.empty()) << r;
  }
}

TEST(FunctionRegisterReference, EmptyUntilBuilt) {
  FunctionRegisterReference reference;
  EXPECT_FALSE(reference.built());
  EXPECT_EQ(reference.Lookup(9000).group, -1);
  EXPECT_TRUE(reference.Lookup(9000).description.empty());
  EXPECT_TRUE(reference.GroupName(0).empty());
  reference.BuildRegisterReference();
  EXPECT_TRUE(reference.built());
  EXPECT_EQ(reference.Lookup(9000).group, 0);
}

}  // namespace
}  // namespace zq
