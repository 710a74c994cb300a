#pragma once
// Sums of percentages compared with 100 as the forms state them, with a
// margin for the noise of binary fractions: 32.12 + 33.33 + 34.55 adds up to
// 100 here, while 99.99 or 100.0001 does not.

#include <QString>

// The sum is 100.
bool Igual100(double soma);
// The sum is above 100.
bool AcimaDe100(double soma);
// The sum cut to hundredths is 100: from 100 up to, not including, 100.01.
bool Truncado100(double soma);
// The sum as the message shows it: the shortest decimal text, decimal comma.
QString TextoSoma(double soma);
