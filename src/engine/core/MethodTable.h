#pragma once
// Call by name: a small per-class table of the methods a behaviour exposes to DelayedCall,
// NamedMessage and the start of routines by name. A name the class does not expose does
// nothing. Each class keeps its table next to it and chains its base's table:
//
//   const engine::MethodTable& Splash::ExposedMethods() const {
//     static const engine::MethodTable table = engine::MethodTable(&SceneBehaviour::BaseMethods())
//         .Routine("LoadScene", &Splash::LoadScene);
//     return table;
//   }

#include "engine/routine/TimedRoutine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class SceneBehaviour;

// The one argument a call by name may carry.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

std::string DescribeMessageArg(const MessageArg& arg);

// A routine started by name takes its argument by value: the argument is converted from the
// message into a temporary that is gone once the routine has been created, and a routine
// taking a reference would read it after that.
template <typename A>
concept RoutineParameter = !std::is_reference_v<A>;

namespace detail {
template <typename A>
std::optional<std::decay_t<A>> ConvertMessageArg(const MessageArg& arg) {
  using T = std::decay_t<A>;
  if (const T* v = std::get_if<T>(&arg)) return *v;
  if constexpr (std::is_same_v<T, float>) {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  }
  if constexpr (std::is_same_v<T, double>) {
    if (const float* f = std::get_if<float>(&arg)) return static_cast<double>(*f);
    if (const int* i = std::get_if<int>(&arg)) return static_cast<double>(*i);
  }
  return std::nullopt;
}
}  // namespace detail

class MethodTable {
 public:
  using Call = std::function<bool(SceneBehaviour&, const MessageArg&)>;
  using MakeRoutine = std::function<std::optional<TimedRoutine>(SceneBehaviour&, const MessageArg&)>;

  explicit MethodTable(const MethodTable* base = nullptr) : base_(base) {}

  template <typename T>
  MethodTable&& Method(std::string name, void (T::*fn)()) && {
    methods_.push_back({std::move(name), [fn](SceneBehaviour& b, const MessageArg&) {
                          (static_cast<T&>(b).*fn)();
                          return true;
                        }});
    return std::move(*this);
  }
  template <typename T, typename A>
  MethodTable&& Method(std::string name, void (T::*fn)(A)) && {
    methods_.push_back({std::move(name), [fn](SceneBehaviour& b, const MessageArg& arg) {
                          auto value = detail::ConvertMessageArg<A>(arg);
                          if (!value) return false;
                          (static_cast<T&>(b).*fn)(*value);
                          return true;
                        }});
    return std::move(*this);
  }
  template <typename T>
  MethodTable&& Routine(std::string name, TimedRoutine (T::*fn)()) && {
    routines_.push_back({std::move(name), [fn](SceneBehaviour& b, const MessageArg&) -> std::optional<TimedRoutine> {
                           return (static_cast<T&>(b).*fn)();
                         }});
    return std::move(*this);
  }
  template <typename T, RoutineParameter A>
  MethodTable&& Routine(std::string name, TimedRoutine (T::*fn)(A)) && {
    routines_.push_back({std::move(name), [fn](SceneBehaviour& b, const MessageArg& arg) -> std::optional<TimedRoutine> {
                           auto value = detail::ConvertMessageArg<A>(arg);
                           if (!value) return std::nullopt;
                           return (static_cast<T&>(b).*fn)(*value);
                         }});
    return std::move(*this);
  }

  const Call* FindMethod(std::string_view name) const;
  const MakeRoutine* FindRoutine(std::string_view name) const;

 private:
  template <typename F>
  struct Named {
    std::string name;
    F fn;
  };
  const MethodTable* base_;
  std::vector<Named<Call>> methods_;
  std::vector<Named<MakeRoutine>> routines_;
};

}  // namespace engine
