#pragma once
namespace rentora {
class Session;
// Main menu 1: sets up tenant and owner data of a property.
void new_property_setup(Session& s);
}  // namespace rentora
