/*
 * Carries out the exchanges around the data of a transfer and logs their outcome: switching the
 * speed, locking and unlocking the keyboard, and returning to 9600. The line speed in t.line must
 * match the speed the calculator listens at, so the order of changing it and sending a speed
 * request matters.
 */
#include "link/TransferSteps.h"

#include <string>

#include "core/Cp1251.h"
#include "link/Requests.h"

namespace zq {

void RunSpeedStep(TransferLine t, int configuredSpeed) {
  if (configuredSpeed == kBaseLineSpeed) {
    t.log += "Скорость 9600 бит/с \r\n"_cp;
    t.line.lineSpeed = kBaseLineSpeed;
    return;
  }
  // The request has to go out at 9600, where the calculator listens before a switch. If it fails,
  // the line is already at the speed to go on with.
  t.line.lineSpeed = kBaseLineSpeed;
  int result = RequestLineSpeed(t.link, t.address, SpeedCode(configuredSpeed));
  t.log += "Скорость "_cp;
  AppendNumber(t.log, configuredSpeed);
  if (result == 0) {
    t.log += " бит/с \r\n"_cp;
    // A speed without a code of its own (56000 from a hand-edited profile) was
    // sent as code 9: the calculator stays at 9600, and so must the line.
    t.line.lineSpeed = SpeedCode(configuredSpeed) == kSpeedCodeBase ? kBaseLineSpeed : configuredSpeed;
    return;
  }
  t.log += " бит/с не установлена\r\n"_cp;
  t.log += "Ошибка "_cp;
  AppendNumber(t.log, result);
  t.log += " \r\n";
  // The calculator's own text starts with a Latin capital C here.
  t.log += "Cкорость 9600 бит/с\r\n"_cp;
}

bool RunLockStep(TransferLine t) {
  int result = RequestLockKeyboard(t.link, t.address);
  // Waits whether or not the lock succeeded; the result tested below is the lock's own, not the
  // wait's.
  t.link.WaitReady(t.address);
  if (result == 0) {
    t.log += "Блокировка клавиатуры ZQ\r\n"_cp;
    return true;
  }
  t.log += "Блокировка клавиатуры ZQ не выполнена\r\n"_cp;
  return false;
}

bool RunUnlockStep(TransferLine t) {
  int result = RequestUnlockKeyboard(t.link, t.address);
  t.link.WaitReady(t.address);
  if (result == 0) {
    t.log += "Блокировка клавиатуры ZQ снята\r\n"_cp;
    return true;
  }
  t.log += "Блокировка клавиатуры ZQ не снята\r\n"_cp;
  return false;
}

bool RunSpeedBackStep(TransferLine t) {
  if (t.line.lineSpeed == kBaseLineSpeed) return true;
  // Sent at the raised speed, since the calculator still listens there. Only afterwards does the
  // line drop to 9600, and it does so even when the request fails.
  int result = RequestLineSpeed(t.link, t.address, kSpeedCodeBase);
  t.line.lineSpeed = kBaseLineSpeed;
  if (result == 0) {
    t.log += "Скорость 9600 бит/с\r\n"_cp;
    return true;
  }
  t.log += "Скорость 9600 бит/с не установлена\r\n"_cp;
  return false;
}

void AppendNumber(std::string& log, long long value) { log += std::to_string(value); }

void AppendPagesLine(std::string& log, int startPage, int pageCount) {
  log += "Начальная страница "_cp;
  AppendNumber(log, startPage);
  log += ", всего страниц "_cp;
  AppendNumber(log, pageCount);
  log += "\r\n";
}

void AppendGroupsLine(std::string& log, int firstGroup, int lastGroup) {
  log += "Начальная группа "_cp;
  AppendNumber(log, firstGroup);
  log += ", конечная группа "_cp;
  AppendNumber(log, lastGroup);
  log += "\r\n";
}

}  // namespace zq
