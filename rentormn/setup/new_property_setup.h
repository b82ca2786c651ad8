#pragma once
namespace rentora {
class Session;
// Main menu 1: sets up tenant and owner data of a property. The nineteen
// items are asked in order, the owner's details can be copied from another
// property of the same owner, a correction screen lets any item be entered
// again, and the result is written as the property's TenantRecord; several
// properties can be set up in one visit.
void new_property_setup(Session& s);
}  // namespace rentora
