#pragma once
namespace rentora {

class Session;

// Prints the company heading centred on the page, closed by a rule of 80
// hyphens: 8 printed lines, 6 counted.
void company_heading(Session& s);

// The column where a text of `length` characters starts when centred on the
// 80-column line: (80 - length) / 2 rounded to the nearest, halves to even;
// never below 1.
int centred_column(int length);

}  // namespace rentora
