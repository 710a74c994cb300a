#pragma once
// Check digits of the federal company number (CNPJ, numeric and alphanumeric),
// the personal number (CPF) and the state registration (IE) of the 27 states.
// Pure functions: any text may be passed, none throws or shows anything.

#include <QString>

// Keeps only 0-9 and A-Z (punctuation, blanks and lower-case letters are
// dropped); the remaining 14 characters must not all be equal and must carry
// the two check digits.
bool ValidaCNPJ(const QString& cnpj);

// 11 characters after trimming, the two check digits right. Eleven equal
// digits pass when their check digits are right.
bool ValidaCPF(const QString& cpf);

// True for an IE beginning with "ISENT" (any case, any UF) or one that passes
// the rule of its state. The UF is compared exactly with the 27 state codes,
// so "EX", a lower-case code or any other text fails.
bool ValidaIE(const QString& ie, const QString& uf);
