#pragma once
// Report menu key 1: the vacancy report, a listing of the properties without
// a tenant, or the features report of those properties.
namespace rentora {

class Session;

// The choice below the report menu: (L)isting, (F)eatures report or (Q)uit.
void vacancy_report(Session& s);

// The listing of the vacant properties with their owners, closed by their
// count and a form feed.
void vacancy_listing(Session& s);

}  // namespace rentora
