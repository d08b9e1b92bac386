/*
 * Checks how a message box is answered when no user is there. DefaultAnswer picks the answer from
 * the buttons and the number of the default one; HeadlessPrompts hands out scripted answers first,
 * falls back to the default button or to a cancel when they run out, and records the requests for
 * the test to inspect.
 */
#include <gtest/gtest.h>

#include "framework/HeadlessPrompts.h"

namespace zq::framework {
namespace {

TEST(PromptsTest, DefaultButtonGivesItsAnswer) {
  struct Case {
    Buttons buttons;
    int defaultButton;
    Answer expected;
  };
  // Buttons count from 1. A number past the end gives the last button, as 9 does for three
  // buttons, and 0 gives the first.
  const Case cases[] = {
      {Buttons::Ok, 1, Answer::Ok},
      {Buttons::OkCancel, 2, Answer::Cancel},
      {Buttons::YesNo, 2, Answer::No},
      {Buttons::YesNoCancel, 1, Answer::Yes},
      {Buttons::YesNoCancel, 3, Answer::Cancel},
      {Buttons::YesNoCancel, 9, Answer::Cancel},
      {Buttons::YesNo, 0, Answer::Yes},
  };
  for (const Case& c : cases) {
    MessageRequest r{"t", "c", c.buttons, Icon::Question, c.defaultButton};
    EXPECT_EQ(DefaultAnswer(r), c.expected) << c.defaultButton;
  }
}

TEST(PromptsTest, HeadlessAnswersInOrderAndRecordsWhatWasAsked) {
  HeadlessPrompts p;
  p.answers = {Answer::No};
  p.saveChoices.push_back(FileChoice{"a.zqd", 2});
  MessageRequest box{"text", "caption", Buttons::YesNoCancel, Icon::Warning, 3};
  EXPECT_EQ(p.Message(box), Answer::No);
  EXPECT_EQ(p.Message(box), Answer::Cancel);  // nothing scripted: the default button
  p.Beep(Sound::Asterisk);
  FileRequest save;
  save.defaultExtension = "zqd";
  auto chosen = p.SaveFile(save);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, "a.zqd");
  EXPECT_EQ(chosen->filterIndex, 2);
  EXPECT_FALSE(p.SaveFile(save));  // nothing scripted: cancelled
  EXPECT_FALSE(p.OpenFile({}));
  EXPECT_FALSE(p.ChooseFont({"Courier", 140}));

  // The second call had no scripted answer but is recorded all the same.
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[0].caption, "caption");
  EXPECT_EQ(p.beeps, std::vector<Sound>{Sound::Asterisk});
  EXPECT_EQ(p.saveRequests.size(), 2u);
  EXPECT_EQ(p.openRequests.size(), 1u);
  EXPECT_EQ(p.fontRequests[0].height, 140);
}

}  // namespace
}  // namespace zq::framework
