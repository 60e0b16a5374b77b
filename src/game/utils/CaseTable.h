#pragma once

namespace game {

// Unicode's simple (one to one) case mappings and letter and digit classes,
// built into the program so that answers compare the same on every system,
// whatever locales its C library has. The table is generated from Unicode
// data by tools/gen_case_table.py.
class CaseTable {
public:
    static const char* const UNICODE_VERSION;

    static char32_t toLower(char32_t c);
    static char32_t toUpper(char32_t c);
    // General category L (any letter).
    static bool isLetter(char32_t c);
    // General category Nd (a decimal digit of any script).
    static bool isDigit(char32_t c);
};

}  // namespace game
