// The function register reference the decompiler tests name registers by,
// built once for the whole test program.
#pragma once

#include "core/FunctionRegisterReference.h"

namespace zq {

inline const FunctionRegisterReference& Registers() {
  static const FunctionRegisterReference reference = [] {
    FunctionRegisterReference r;
    r.BuildRegisterReference();
    return r;
  }();
  return reference;
}

}  // namespace zq
