#pragma once
namespace rentora {
class Session;
// Miscellaneous menu 6: address labels of the tenants, the owners or the
// company for the let properties of a range, after as many alignment labels
// as the user asks for.
void mailing_labels(Session& s);
}  // namespace rentora
