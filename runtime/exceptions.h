// SPDX-License-Identifier: MIT
// The exceptions that end an event handler. Every failure of the program is one of these;
// the window's guard shows what() in the error box (EAbort is dropped silently).
#pragma once

#include <exception>
#include <string>

namespace runtime {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Text that is not a number: "'<text>' is not a valid floating point value".
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string_view text);
};

// The three floating-point faults that end a computation.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// A silent exception: ends the handler without any message.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

}  // namespace runtime
