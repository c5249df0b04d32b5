#pragma once
#include "data/JsonPath.h"

#include <QString>

namespace lanque::json {

// A number as the script language prints it: shortest round-trip digits, plain notation from
// 1e-7 up to below 1e21 ("1.5", "101", "0.000001"), exponent form outside ("1e+21", "1e-7"),
// "NaN", "Infinity", "-Infinity".
QString numberText(double value);

// The value as compact JSON text, as the widely used json2 writer prints it: no white space,
// members in their order, texts in double quotes with \" \\ \b \t \n \f \r and \u with four
// lower-case hex digits for the other control and format characters it lists; everything else
// (Chinese included) unchanged; non-finite numbers as null.
QString stringify(const Value& value);

// The value's own plain text form (toString): a text as it is, numbers as numberText, truth
// values "true"/"false", arrays their elements' forms joined by "," (null as ""), objects
// "[object Object]", null "null".
QString plainText(const Value& value);

// Any number of the tree as the double it stands for.
double numberOf(const Value& value);

// A text member of the tree as a QString.
QString textOf(const Value& value);

} // namespace lanque::json
