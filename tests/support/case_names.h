#pragma once
// Readable names for parameterised cases, so that every case can be picked
// with `ctest -R` or --gtest_filter and reads in the output. A name is made
// of the words of its parts joined by "_": letters and digits stand, ENTER
// is "ENTER", a minus sign before a number "minus", a decimal point "p"
// ("-0.25" is "minus0p25"), anything else parts words.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace rentora::testing {

std::string case_name(std::string_view text);
std::string case_name(double value);

// The names of several parts joined by "_": texts, whole numbers, floats.
template <class... Parts>
std::string case_name_of(const Parts&... parts) {
  std::string out;
  auto add = [&out](const auto& part) {
    using T = std::decay_t<decltype(part)>;
    std::string name;
    if constexpr (std::is_integral_v<T>) {
      name = case_name(std::to_string(part));
    } else if constexpr (std::is_floating_point_v<T>) {
      name = case_name(static_cast<double>(part));
    } else {
      name = case_name(std::string_view(part));
    }
    if (!out.empty()) out += '_';
    out += name;
  };
  (add(parts), ...);
  return out;
}

// The generator that names each case by one of its fields:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, Values(...), named_by(&Case::name));
template <class Case, class Field>
auto named_by(Field Case::*field) {
  return [field](const ::testing::TestParamInfo<Case>& info) {
    return case_name_of(info.param.*field);
  };
}

}  // namespace rentora::testing
