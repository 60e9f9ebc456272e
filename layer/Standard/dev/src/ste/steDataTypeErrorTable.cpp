/*
 * steDataTypeErrorTable.cpp: messages of the data-type layer (codes 12000..12186).
 */
#include <stlError.h>
#include <steSqlState.h>
#include <steErrorTables.h>

/* States only this layer uses. */
#define STE_SQLSTATE_01004  STL_MAKE_SQLSTATE( '0', '1', '0', '0', '4' )
// Class 01 is a warning and class 22 a data exception, so the same wording can carry a different
// severity. "data converted with truncation of fractional digits" is 22001 at 12004 but 01S07 at
// 12057 and 12073. The text about data between 0 and 2, which fits a value such as 1.5, is 22001
// at 12008 and 12024 but 01S07 at 12061 and 12076. Pick a row by its code, not by its text. Losing
// whole digits is more serious: 12110 (fraction cut) has this state, while 12111 (whole part cut)
// has 22003.
#define STE_SQLSTATE_01S07  STL_MAKE_SQLSTATE( '0', '1', 'S', '0', '7' )
// Mostly for data that does not fit a column. Byte and character lengths have separate rows (12002
// and 12003, 12027 and 12028) because they differ in a multibyte character set: three characters
// of two bytes each fit a limit of 5 characters but not one of 5 bytes. Row 12010 halves the
// length because two hexadecimal digits make one byte, so 10 digits need 5 bytes. The matching
// rows for a buffer that is too short, 12055 and 12056, use the warning 01004 instead, so a change
// to one group does not carry over to the other.
#define STE_SQLSTATE_22001  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '1' )
// Used where text does not have the form of a date, time or timestamp (12032, 12037) or does not
// contain one (12042, 12044, 12046). One word separates 12032, "not a valid date format", from
// 12031, "not a valid date", which has 22008. Errors about a user's format string are not covered:
// 12133 and 12136, for example, have HY000, so code that tests for 22007 alone does not see them.
#define STE_SQLSTATE_22007  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '7' )
// Serves two kinds of row. In 12031, 12040 and 12126 the value itself is invalid or overflows. In
// 12012, 12014, 12016, 12041, 12043 and 12045 the value is good, but a part of it would be lost: a
// timestamp at 04:05:06 has a nonzero time portion, one at 00:00:00 has not. Rows 12063 and 12065
// describe nearly the same loss as a warning, 01S07, so the two groups must not be merged.
#define STE_SQLSTATE_22008  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '8' )
// Used by row 12116 alone. The range checks on the separate parts of a zone, 12156 for an hour
// outside -14 to 14 and 12157 for a minute outside 0 to 59, have the general state HY000. An hour
// of 15 reported through 12156 therefore does not show up as 22009, and a caller that wants to
// catch every time zone error has to look at the codes as well as the state.
#define STE_SQLSTATE_22009  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '9' )
// Used by row 12140 alone, for the character after an escape character: with '!' as the escape,
// the pattern "ab!" ends where one more character is needed. An escape character that is itself
// invalid is row 12128 with 22019. The last position of this state is a letter and must stay a
// capital, since ste.h prints a packed group that is neither a digit nor a capital letter as '?'.
#define STE_SQLSTATE_2200C  STL_MAKE_SQLSTATE( '2', '2', '0', '0', 'C' )
// Used by row 12122 alone, and kept apart from 22003 so that a client can tell 5 / 0 from a result
// that is too large. The 128-bit division functions do not make that distinction: they return
// false for overflow and for a zero divisor alike and push no error. A caller that wants to report
// 12122 has to test the divisor itself. The message has no conversions, so it takes no arguments.
#define STE_SQLSTATE_22012  STL_MAKE_SQLSTATE( '2', '2', '0', '1', '2' )
// Covers input that cannot be read as the wanted type: numbers (12006, 12059), dates and times
// (12013, 12015, 12017), GUIDs (12034) and booleans (12123). It says nothing about size: "abc"
// given for a number belongs here, while 999 given for a type that ends at 127 belongs to 22003.
// Two neighbours differ. Text that is not hexadecimal, 12011, has 22003, and "data value is not a
// valid interval literal" is 22018 at 12019 but 22015 at 12048 and 12052.
#define STE_SQLSTATE_22018  STL_MAKE_SQLSTATE( '2', '2', '0', '1', '8' )
// Used by row 12128 alone, where the escape character itself is rejected, before any pattern that
// uses it comes into question. It differs from 2200C by what is at fault: the chosen escape
// character here, the character that follows it there. Neither message has a conversion, so
// neither can name the character concerned.
#define STE_SQLSTATE_22019  STL_MAKE_SQLSTATE( '2', '2', '0', '1', '9' )
// Used by row 12121 alone, for character data that does not belong to its character set; the byte
// 0xFF, for example, never occurs in valid UTF-8. A bad identifier of the set itself is a
// different error, row 12129, and has HY000. The first concerns the data and the second the choice
// of set, so the two should not be swapped.
#define STE_SQLSTATE_22021  STL_MAKE_SQLSTATE( '2', '2', '0', '2', '1' )
// Used by row 12125 alone, for a trim set of more than one character, such as "xy". The message
// speaks of characters, not bytes, so one multibyte character still counts as one. Other bad
// arguments have their own rows and states: 12174 and 12175 give 22023 and name the function
// through %s, which this text cannot do.
#define STE_SQLSTATE_22027  STL_MAKE_SQLSTATE( '2', '2', '0', '2', '7' )

// A row holds no code, so its position is the only link: row 131 is 12131. Add rows before the {
// 0, NULL } end mark; never remove or reorder one, even where texts repeat, as in 12007, 12023,
// 12060 and 12075. The conversions fix the arguments a caller passes, in order and type: 12179
// takes a string and three long values, 12183 a string and three ints, and 12178 has %d for the
// type where those have %s. Changing a text's conversions means changing its callers too. States
// not defined above come from the included headers.
const stlErrorRecord gSteDataTypeErrorTable[] =
{
    { STE_SQLSTATE_HY000,  "failed to initialize datatype layer" },  /* 12000 */
    { STE_SQLSTATE_HYC00,  "not implemented feature, in a function %s" },  /* 12001 */
    { STE_SQLSTATE_22001,  "byte length of data greater than column length" },  /* 12002 */
    { STE_SQLSTATE_22001,  "character length of data greater than column length" },  /* 12003 */
    { STE_SQLSTATE_22001,  "data converted with truncation of fractional digits" },  /* 12004 */
    { STE_SQLSTATE_22001,  "conversion of data would result in loss of whole digits" },  /* 12005 */
    { STE_SQLSTATE_22018,  "data value is not a numeric literal" },  /* 12006 */
    { STE_SQLSTATE_22003,  "data is outside the range of the data type to which the number is being converted" },  /* 12007 */
    { STE_SQLSTATE_22001,  "data is greater than 0, less than 2, and not equal to 1" },  /* 12008 */
    { STE_SQLSTATE_22003,  "data is less than 0 or greater than or equal to 2" },  /* 12009 */
    { STE_SQLSTATE_22001,  "(byte length of data)/2 is greater than column byte length" },  /* 12010 */
    { STE_SQLSTATE_22003,  "data value is not a hexadecimal value" },  /* 12011 */
    { STE_SQLSTATE_22008,  "data value is a valid timestamp literal; time portion is nonzero" },  /* 12012 */
    { STE_SQLSTATE_22018,  "data value is not a valid date literal or timestamp literal" },  /* 12013 */
    { STE_SQLSTATE_22008,  "data value is a valid timestamp literal; fractional seconds portion is nonzero" },  /* 12014 */
    { STE_SQLSTATE_22018,  "data value is not a valid time literal or timestamp literal" },  /* 12015 */
    { STE_SQLSTATE_22008,  "data value is a valid timestamp literal; fractional seconds portion truncated" },  /* 12016 */
    { STE_SQLSTATE_22018,  "data value is not a valid date literal or time literal or timestamp literal" },  /* 12017 */
    { STE_SQLSTATE_22015,  "data value is a valid interval value; the value in one of the fields is truncated" },  /* 12018 */
    { STE_SQLSTATE_22018,  "data value is not a valid interval literal" },  /* 12019 */
    { STE_SQLSTATE_22001,  "number of digits greater than column byte length" },  /* 12020 */
    { STE_SQLSTATE_22001,  "number of characters greater than column byte length" },  /* 12021 */
    { STE_SQLSTATE_22003,  "data converted with truncation of whole digits" },  /* 12022 */
    { STE_SQLSTATE_22003,  "data is outside the range of the data type to which the number is being converted" },  /* 12023 */
    { STE_SQLSTATE_22001,  "data is greater than 0, less than 2, and not equal to 1" },  /* 12024 */
    { STE_SQLSTATE_22003,  "data is less than 0 or greater than or equal to 2" },  /* 12025 */
    { STE_SQLSTATE_22015,  "interval data truncated" },  /* 12026 */
    { STE_SQLSTATE_22001,  "byte length of data greater than column length" },  /* 12027 */
    { STE_SQLSTATE_22001,  "character length of data greater than column length" },  /* 12028 */
    { STE_SQLSTATE_22003,  "byte length of data not equal to SQL data length" },  /* 12029 */
    { STE_SQLSTATE_22001,  "column byte length is less than %d" },  /* 12030 */
    { STE_SQLSTATE_22008,  "data value is not a valid date" },  /* 12031 */
    { STE_SQLSTATE_22007,  "data value is not a valid date format" },  /* 12032 */
    { STE_SQLSTATE_22001,  "column byte length is less than %d" },  /* 12033 */
    { STE_SQLSTATE_22018,  "data value is not a valid GUID" },  /* 12034 */
    { STE_SQLSTATE_22001,  "column byte length is less than %d" },  /* 12035 */
    { STE_SQLSTATE_22001,  "data value is not a valid time" },  /* 12036 */
    { STE_SQLSTATE_22007,  "data value is not a valid time format" },  /* 12037 */
    { STE_SQLSTATE_22001,  "column byte length is between %d and character byte length" },  /* 12038 */
    { STE_SQLSTATE_22001,  "column byte length is less than %d" },  /* 12039 */
    { STE_SQLSTATE_22008,  "data value is not a valid timestamp" },  /* 12040 */
    { STE_SQLSTATE_22008,  "time fields are nonzero" },  /* 12041 */
    { STE_SQLSTATE_22007,  "data value does not contain a valid date" },  /* 12042 */
    { STE_SQLSTATE_22008,  "fractional seconds fields are nonzero" },  /* 12043 */
    { STE_SQLSTATE_22007,  "data value does not contain a valid time" },  /* 12044 */
    { STE_SQLSTATE_22008,  "fractional seconds fields are truncated" },  /* 12045 */
    { STE_SQLSTATE_22007,  "data value does not contain a valid timestamp" },  /* 12046 */
    { STE_SQLSTATE_22001,  "column byte length is less than character byte length" },  /* 12047 */
    { STE_SQLSTATE_22015,  "data value is not a valid interval literal" },  /* 12048 */
    { STE_SQLSTATE_22003,  "conversion resulted in truncation of whole digits" },  /* 12049 */
    { STE_SQLSTATE_22015,  "one or more fields of data value were truncated during conversion" },  /* 12050 */
    { STE_SQLSTATE_22001,  "column byte length is less than character byte length" },  /* 12051 */
    { STE_SQLSTATE_22015,  "data value is not a valid interval literal" },  /* 12052 */
    { STE_SQLSTATE_22003,  "conversion resulted in truncation of whole digits" },  /* 12053 */
    { STE_SQLSTATE_22015,  "one or more fields of data value were truncated during conversion" },  /* 12054 */
    { STE_SQLSTATE_01004,  "byte length of data greater equal than buffer length" },  /* 12055 */
    { STE_SQLSTATE_01004,  "character length of data greater equal than buffer length" },  /* 12056 */
    { STE_SQLSTATE_01S07,  "data converted with truncation of fractional digits" },  /* 12057 */
    { STE_SQLSTATE_22003,  "conversion of data would result in loss of whole digits" },  /* 12058 */
    { STE_SQLSTATE_22018,  "data is not numeric literal" },  /* 12059 */
    { STE_SQLSTATE_22003,  "data is outside the range of the data type to which the number is being converted" },  /* 12060 */
    { STE_SQLSTATE_01S07,  "data is greater than 0, less than 2, and not equal to 1" },  /* 12061 */
    { STE_SQLSTATE_22003,  "data is less than 0 or greater than or equal to 2" },  /* 12062 */
    { STE_SQLSTATE_01S07,  "data value is a valid timestamp-value; time portion is nonzero" },  /* 12063 */
    { STE_SQLSTATE_22018,  "data value is not a valid date-value or timestamp-value" },  /* 12064 */
    { STE_SQLSTATE_01S07,  "data value is a valid timestamp-value; fractional seconds portion is nonzero" },  /* 12065 */
    { STE_SQLSTATE_22018,  "data value is not a valid time-value or timestamp-value" },  /* 12066 */
    { STE_SQLSTATE_22018,  "data value is not a valid date-value or time-value or timestamp-value" },  /* 12067 */
    { STE_SQLSTATE_01S07,  "data value is a valid interval value;truncation of one or more trailing fields" },  /* 12068 */
    { STE_SQLSTATE_22015,  "data value is a valid interval; leading field significant precision is lost" },  /* 12069 */
    { STE_SQLSTATE_22018,  "data value is not a valid interval value" },  /* 12070 */
    { STE_SQLSTATE_01004,  "number of whole digits is less than buffer length" },  /* 12071 */
    { STE_SQLSTATE_22003,  "number of whole digits is greater than buffer length" },  /* 12072 */
    { STE_SQLSTATE_01S07,  "data converted with truncation of fractional digits" },  /* 12073 */
    { STE_SQLSTATE_22003,  "conversion of data would result in loss of whole digits" },  /* 12074 */
    { STE_SQLSTATE_22003,  "data is outside the range of the data type to which the number is being converted" },  /* 12075 */
    { STE_SQLSTATE_01S07,  "data is greater than 0, less than 2, and not equal to 1" },  /* 12076 */
    { STE_SQLSTATE_22003,  "data is less than 0 or greater than or equal to 2" },  /* 12077 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12078 */
    { STE_SQLSTATE_01S07,  "fractional seconds portion truncated" },  /* 12079 */
    { STE_SQLSTATE_22015,  "whole part of number truncated" },  /* 12080 */
    { STE_SQLSTATE_22003,  "buffer length is less equal than 1" },  /* 12081 */
    { STE_SQLSTATE_22003,  "buffer length is less than 1" },  /* 12082 */
    { STE_SQLSTATE_01004,  "(byte length of data)/2 is greater equal than buffer length" },  /* 12083 */
    { STE_SQLSTATE_01004,  "(character length of data)/2 is greater equal than buffer length" },  /* 12084 */
    { STE_SQLSTATE_01004,  "byte length of data is greater than buffer length" },  /* 12085 */
    { STE_SQLSTATE_01004,  "buffer length is between %d and character byte length" },  /* 12086 */
    { STE_SQLSTATE_22003,  "buffer length is less than %d" },  /* 12087 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12088 */
    { STE_SQLSTATE_22003,  "buffer length is less than %d" },  /* 12089 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12090 */
    { STE_SQLSTATE_01004,  "buffer length is between %d and character byte length" },  /* 12091 */
    { STE_SQLSTATE_22003,  "buffer length is less than %d" },  /* 12092 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12093 */
    { STE_SQLSTATE_01004,  "buffer length is between %d and character byte length" },  /* 12094 */
    { STE_SQLSTATE_22003,  "buffer length is less than %d" },  /* 12095 */
    { STE_SQLSTATE_01004,  "buffer length is between %d and character length" },  /* 12096 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12097 */
    { STE_SQLSTATE_01S07,  "time portion of timestamp is nonzero" },  /* 12098 */
    { STE_SQLSTATE_01S07,  "fractional seconds portion of timestamp is nonzero" },  /* 12099 */
    { STE_SQLSTATE_01S07,  "fractional seconds portion of timestamp is truncated" },  /* 12100 */
    { STE_SQLSTATE_01S07,  "trailing fields portion truncated" },  /* 12101 */
    { STE_SQLSTATE_22015,  "leading precision of target is not big enough to hold data from source" },  /* 12102 */
    { STE_SQLSTATE_22003,  "interval precision was a single field and truncated whole" },  /* 12103 */
    { STE_SQLSTATE_22015,  "interval precision was not a sigle field" },  /* 12104 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12105 */
    { STE_SQLSTATE_01004,  "number of whole digits is less than buffer length" },  /* 12106 */
    { STE_SQLSTATE_22003,  "number of whole digits is greater equal than buffer length" },  /* 12107 */
    { STE_SQLSTATE_01S07,  "trailing fields portion truncated" },  /* 12108 */
    { STE_SQLSTATE_22015,  "leading precision of target is not big enough to hold data from source" },  /* 12109 */
    { STE_SQLSTATE_01S07,  "interval precision was a single field and truncated fractional" },  /* 12110 */
    { STE_SQLSTATE_22003,  "interval precision was a single field and truncated whole" },  /* 12111 */
    { STE_SQLSTATE_07006,  "interval precision was not a sigle field" },  /* 12112 */
    { STE_SQLSTATE_22003,  "byte length of data is greater than buffer length" },  /* 12113 */
    { STE_SQLSTATE_01004,  "number of whole digits is less than buffer length" },  /* 12114 */
    { STE_SQLSTATE_22003,  "number of whole digits is greater equal than buffer length" },  /* 12115 */
    { STE_SQLSTATE_22009,  "invalid time zone displacement value" },  /* 12116 */
    { STE_SQLSTATE_42000,  "invalid number of arguments" },  /* 12117 */
    { STE_SQLSTATE_42000,  "inconsistent datatype of function parameters: %s" },  /* 12118 */
    { STE_SQLSTATE_42000,  "comparison is not applicable: %s and %s" },  /* 12119 */
    { STE_SQLSTATE_42000,  "conversion is not applicable: from %s to %s" },  /* 12120 */
    { STE_SQLSTATE_22021,  "invalid character value in characterset repertoire" },  /* 12121 */
    { STE_SQLSTATE_22012,  "divisor is equal to zero" },  /* 12122 */
    { STE_SQLSTATE_22018,  "data is not boolean literal" },  /* 12123 */
    { STE_SQLSTATE_HY000,  "invalid argument for factorial function" },  /* 12124 */
    { STE_SQLSTATE_22027,  "trim set should have only one character" },  /* 12125 */
    { STE_SQLSTATE_22008,  "datetime field overflow" },  /* 12126 */
    { STE_SQLSTATE_HY000,  "invalid ROWID" },  /* 12127 */
    { STE_SQLSTATE_22019,  "invalid escape character" },  /* 12128 */
    { STE_SQLSTATE_HY000,  "invalid character set identifier" },  /* 12129 */
    { STE_SQLSTATE_HY000,  "invalid extract field for extract source" },  /* 12130 */
    { STE_SQLSTATE_42000,  "inconsistent datatypes: argument[%d] expected %s" },  /* 12131 */
    { STE_SQLSTATE_HY000,  "date format value exceeds maximum length (%d)" },  /* 12132 */
    { STE_SQLSTATE_HY000,  "date format not recognized" },  /* 12133 */
    { STE_SQLSTATE_HY000,  "format code appears twice" },  /* 12134 */
    { STE_SQLSTATE_HY000,  "%s conflicts with %s" },  /* 12135 */
    { STE_SQLSTATE_HY000,  "literal does not match format string" },  /* 12136 */
    { STE_SQLSTATE_HY000,  "input value not long enough for date format" },  /* 12137 */
    { STE_SQLSTATE_HY000,  "date format picture ends before converting entire input string" },  /* 12138 */
    { STE_SQLSTATE_HY000,  "year must be between %s and %s, and not be 0" },  /* 12139 */
    { STE_SQLSTATE_2200C,  "missing or illegal character following the escape character" },  /* 12140 */
    { STE_SQLSTATE_HY000,  "not a valid month" },  /* 12141 */
    { STE_SQLSTATE_HY000,  "a non-numeric character was found where a numeric was expected" },  /* 12142 */
    { STE_SQLSTATE_HY000,  "day of month must be between 1 and last day of month" },  /* 12143 */
    { STE_SQLSTATE_HY000,  "not a valid day of the week" },  /* 12144 */
    { STE_SQLSTATE_HY000,  "day of year must be between 1 and 365 (366 for leap year)" },  /* 12145 */
    { STE_SQLSTATE_HY000,  "format code cannot appear in date input format" },  /* 12146 */
    { STE_SQLSTATE_HY000,  "BC/B.C. or AD/A.D. required" },  /* 12147 */
    { STE_SQLSTATE_HY000,  "julian date must be between 0 and 5373484" },  /* 12148 */
    { STE_SQLSTATE_HY000,  "%s may only be specified once" },  /* 12149 */
    { STE_SQLSTATE_HY000,  "Julian date precludes use of day of year" },  /* 12150 */
    { STE_SQLSTATE_HY000,  "Not enough format info buffer" },  /* 12151 */
    { STE_SQLSTATE_HY000,  "hour must be between %d and %d" },  /* 12152 */
    { STE_SQLSTATE_HY000,  "minute must be between 0 and 59" },  /* 12153 */
    { STE_SQLSTATE_HY000,  "second must be between 0 and 59" },  /* 12154 */
    { STE_SQLSTATE_HY000,  "the fractional seconds must be between 0 and 999999" },  /* 12155 */
    { STE_SQLSTATE_HY000,  "time zone hour must be between -14 and 14" },  /* 12156 */
    { STE_SQLSTATE_HY000,  "time zone minute must be between 0 and 59" },  /* 12157 */
    { STE_SQLSTATE_HY000,  "seconds in day must be between 0 and 86399" },  /* 12158 */
    { STE_SQLSTATE_HY000,  "AM/A.M. or PM/P.M. required" },  /* 12159 */
    { STE_SQLSTATE_HY000,  "HH24 precludes use of meridian indicator" },  /* 12160 */
    { STE_SQLSTATE_HY000,  "%s conflicts with use of %s" },  /* 12161 */
    { STE_SQLSTATE_HY000,  "invalid XID string" },  /* 12162 */
    { STE_SQLSTATE_HY000,  "date not valid for month specified" },  /* 12163 */
    { STE_SQLSTATE_HY000,  "signed year precludes use of BC/AD" },  /* 12164 */
    { STE_SQLSTATE_HY000,  "number format value exceeds maximum length (%d)" },  /* 12165 */
    { STE_SQLSTATE_HY000,  "invalid number format model" },  /* 12166 */
    { STE_SQLSTATE_HY000,  "cannot use %s twice" },  /* 12167 */
    { STE_SQLSTATE_HY000,  "cannot use %s and %s together" },  /* 12168 */
    { STE_SQLSTATE_22001,  "string data, right truncation" },  /* 12169 */
    { STE_SQLSTATE_HY000,  "argument '%ld' is out of range" },  /* 12170 */
    { STE_SQLSTATE_HY000,  "invalid datepart for data type %s" },  /* 12171 */
    { STE_SQLSTATE_42000,  "maximum number of arguments exceeded" },  /* 12172 */
    { STE_SQLSTATE_42000,  "invalid char length units(%s): use OCTETS or CHARACTERS" },  /* 12173 */
    { STE_SQLSTATE_22023,  "The argument of %s function is invalid" },  /* 12174 */
    { STE_SQLSTATE_22023,  "The argument [%d] of %s function is invalid" },  /* 12175 */
    { STE_SQLSTATE_HY000,  "internal error, in a function %s" },  /* 12176 */
    { STE_SQLSTATE_HY000,  "not supported data type ( %s )" },  /* 12177 */
    { STE_SQLSTATE_HY000,  "data type specifier is out of range ( type : %d, range : %d to %d )" },  /* 12178 */
    { STE_SQLSTATE_HY000,  "precision specifier is out of range( type : %s, precision : %ld, range : %ld to %ld )" },  /* 12179 */
    { STE_SQLSTATE_HY000,  "leading precision specifier is out of range( type : %s, precision : %ld, range : %ld to %ld )" },  /* 12180 */
    { STE_SQLSTATE_HY000,  "scale specifier is out of range( type : %s, scale : %ld, range : %ld to %ld )" },  /* 12181 */
    { STE_SQLSTATE_HY000,  "fractional second precision specifier is out of range( type : %s, precision : %ld, range : %ld to %ld )" },  /* 12182 */
    { STE_SQLSTATE_HY000,  "character length unit specifier is out of range( type : %s, character length unit : %d, range : %d to %d )" },  /* 12183 */
    { STE_SQLSTATE_HY000,  "interval indicator specifier is out of range( type : %s, indicator : %d, range : %d to %d )" },  /* 12184 */
    { STE_SQLSTATE_42000,  "%s and %s cannot be matched" },  /* 12185 */
    { STE_SQLSTATE_0A000,  "not supported function %s" },  /* 12186 */
    { 0, NULL }
};
