/*
 * Opens a Windows COM port and drives it with blocking calls. OpenSerialDevice gives the handle to
 * a Win32SerialDevice, which closes it in Close or on destruction. Opening sets no line speed,
 * time-outs or queues, so the caller does that before exchanging bytes. After Close the handle is
 * marked invalid: the setters then return false, and Write and Read return 0.
 */
#ifdef _WIN32

#include "framework/Win32SerialDevice.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace zq::framework {

Win32SerialDevice::~Win32SerialDevice() { Close(); }

bool Win32SerialDevice::SetLine(int baud) {
  if (handle_ == INVALID_HANDLE_VALUE) return false;
  // Start from the driver's state: it refuses one whose XON and XOFF
  // characters are equal, as they would be in an all-zero structure.
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  // If the state can't be read, the structure is cleared again so that no half-filled fields
  // remain; both flow characters are then 0, and the test below gives them distinct values.
  if (!GetCommState(handle_, &dcb)) {
    dcb = DCB{};
    dcb.DCBlength = sizeof(dcb);
  }
  if (dcb.XonChar == dcb.XoffChar) {
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
  }
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fTXContinueOnXoff = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = FALSE;
  dcb.fDummy2 = 0;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.ErrorChar = 0;
  dcb.EofChar = 0;
  dcb.EvtChar = 0;
  return SetCommState(handle_, &dcb) != FALSE;
}

bool Win32SerialDevice::SetTimeouts(const SerialTimeouts& t) {
  if (handle_ == INVALID_HANDLE_VALUE) return false;
  COMMTIMEOUTS c{};
  c.ReadIntervalTimeout = static_cast<DWORD>(t.readInterval);
  c.ReadTotalTimeoutMultiplier = static_cast<DWORD>(t.readTotalMultiplier);
  c.ReadTotalTimeoutConstant = static_cast<DWORD>(t.readTotalConstant);
  c.WriteTotalTimeoutMultiplier = static_cast<DWORD>(t.writeTotalMultiplier);
  c.WriteTotalTimeoutConstant = static_cast<DWORD>(t.writeTotalConstant);
  return SetCommTimeouts(handle_, &c) != FALSE;
}

bool Win32SerialDevice::SetQueues(int input, int output) {
  if (handle_ == INVALID_HANDLE_VALUE) return false;
  return SetupComm(handle_, static_cast<DWORD>(input), static_cast<DWORD>(output)) != FALSE;
}

std::size_t Win32SerialDevice::Write(const std::uint8_t* data, std::size_t size) {
  if (handle_ == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  // An expired write time-out is no error to WriteFile, so the caller learns of it from a count
  // smaller than size.
  if (!WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr)) return written;
  return written;
}

std::size_t Win32SerialDevice::Read(std::uint8_t* data, std::size_t size) {
  if (handle_ == INVALID_HANDLE_VALUE) return 0;
  DWORD read = 0;
  if (!ReadFile(handle_, data, static_cast<DWORD>(size), &read, nullptr)) return read;
  return read;
}

void Win32SerialDevice::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(handle_);
  // Marking the handle invalid makes a second Close do nothing, so the destructor can follow an
  // explicit Close without closing the handle twice.
  handle_ = INVALID_HANDLE_VALUE;
}

SerialOpenResult OpenSerialDevice(const std::string& path, SerialLocking) {
  SerialOpenResult result;
  // Share mode 0 makes the opening exclusive, so the locking argument has no effect here. Flags of
  // 0 give a synchronous handle, which Read and Write rely on when they pass no OVERLAPPED.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Taken before any message is built, since later calls may replace the last error.
    DWORD code = GetLastError();
    switch (code) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        result.error = SerialOpenError::kNotFound;
        result.reason = path + ": no such device";
        break;
      // Both codes end as kBusy, so kPermissionDenied is not reported on Windows and
      // result.permission stays empty.
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
        // A COM port held by another program answers "access denied".
        result.error = SerialOpenError::kBusy;
        result.reason = path + ": in use by another program";
        break;
      default:
        result.error = SerialOpenError::kOther;
        result.reason = path + ": cannot be opened (error " + std::to_string(code) + ")";
    }
    return result;
  }
  // Bytes left from an earlier exchange (a reply that came too late) must not
  // pass for the head of the next reply.
  PurgeComm(h, PURGE_RXABORT | PURGE_TXABORT | PURGE_RXCLEAR | PURGE_TXCLEAR);
  result.device = std::make_unique<Win32SerialDevice>(h);
  return result;
}

}  // namespace zq::framework

#endif
