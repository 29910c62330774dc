// A control library whose registration fails, loaded under the control library's name.
#include <cstdint>

namespace {
constexpr std::int32_t kClassesNotRegistered = static_cast<std::int32_t>(0x80040201u);
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() { return kClassesNotRegistered; }
extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer() { return kClassesNotRegistered; }
