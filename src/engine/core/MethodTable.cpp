/*
 * Resolves a name against a class's own entries first and then up the chain of base tables, so a
 * derived entry hides a base entry of the same name.
 */
#include "engine/core/MethodTable.h"

#include <fmt/format.h>

namespace engine {

std::string DescribeMessageArg(const MessageArg& arg) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "no argument";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return fmt::format("string \"{}\"", v);
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "bool true" : "bool false";
        } else if constexpr (std::is_same_v<T, int>) {
          return fmt::format("int {}", v);
        } else {
          // Float is the one alternative left, so a type added to MessageArg would land here too.
          return fmt::format("float {}", v);
        }
      },
      arg);
}

const MethodTable::Call* MethodTable::FindMethod(std::string_view name) const {
  // The first match wins, so a name registered twice in one table keeps its earlier entry. The
  // pointer leads into the table's vector and lasts only as long as that table stays unchanged.
  for (const auto& m : methods_) {
    if (m.name == name) return &m.fn;
  }
  return base_ ? base_->FindMethod(name) : nullptr;
}

const MethodTable::MakeRoutine* MethodTable::FindRoutine(std::string_view name) const {
  for (const auto& r : routines_) {
    if (r.name == name) return &r.fn;
  }
  return base_ ? base_->FindRoutine(name) : nullptr;
}

}  // namespace engine
