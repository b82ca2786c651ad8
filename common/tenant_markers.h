#pragma once
// The states a TenantRecord carries in its own fields: a name beginning with
// "EMPTY" marks a free record, one beginning with "VACANT" a property without
// a tenant, and a record set up for property P holds P as its PropertyNumber
// (a record never written holds zero bytes and a blank name).
#include <string_view>

#include "common/layouts.h"
#include "common/record.h"
#include "common/text.h"

namespace rentora::tenant {

inline bool is_free_name(std::string_view name) {
  return text::starts_with(name, "EMPTY");
}
inline bool is_vacant_name(std::string_view name) {
  return text::starts_with(name, "VACANT");
}
// Free for a new property: marked "EMPTY", or never written.
inline bool is_unused_name(std::string_view name) {
  return is_free_name(name) || text::is_blank(name);
}
// A property with a tenant: neither free nor vacant.
inline bool is_let_name(std::string_view name) {
  return !is_free_name(name) && !is_vacant_name(name);
}

// Record `record` is set up as that property.
inline bool holds_property(const Record& t, long record) {
  return t.integer(PropertyNumber) == record;
}

}  // namespace rentora::tenant
