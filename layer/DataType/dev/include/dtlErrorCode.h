/*
 * dtlErrorCode.h: internal codes of the data-type layer (12000 + row of
 * its message table).
 */
#ifndef _DTL_ERROR_CODE_H_
#define _DTL_ERROR_CODE_H_ 1

/* Each number is used once and they run from 12000 to 12185, but the list is grouped by subject,
   so a code's place here says nothing about its row: 12184 is followed by 12013. Subtracting 12000
   gives the message row, so 12023 is row 23, and changing a number selects a different message.
   Search all groups before taking a free number, because a gap in one group may be filled in
   another, as 12027 is. */
#define DTL_ERRCODE_INITIALIZE                          12000
#define DTL_ERRCODE_NOT_IMPLEMENTED                     12001
/* Byte and character lengths have separate codes because they differ in multi-byte sets: one
   three-byte UTF-8 character counts as 3 here but as 1 for the next code. */
#define DTL_ERRCODE_STRING_LENGTH_GREATER               12002   /* byte length */
#define DTL_ERRCODE_CHAR_LENGTH_GREATER                 12003   /* character length */
#define DTL_ERRCODE_FRACTIONAL_TRUNCATED                12004
#define DTL_ERRCODE_LOSS_OF_WHOLE_DIGITS                12005
#define DTL_ERRCODE_INVALID_NUMERIC_LITERAL             12006
#define DTL_ERRCODE_STRING_OUT_OF_RANGE                 12007   /* from text */
#define DTL_ERRCODE_INVALID_HEX_VALUE                   12011
#define DTL_ERRCODE_VALUE_OUT_OF_RANGE                  12023   /* from an integer or double */
#define DTL_ERRCODE_BOOLEAN_OUT_OF_RANGE                12025
#define DTL_ERRCODE_DATA_LENGTH_NOT_EQUAL               12029
#define DTL_ERRCODE_NOT_NUMERIC_LITERAL                 12059
#define DTL_ERRCODE_WHOLE_DIGITS_GREATER_THAN_BUFFER    12072
#define DTL_ERRCODE_INVALID_TIME_ZONE                   12116
#define DTL_ERRCODE_INVALID_CHARACTER                   12121
#define DTL_ERRCODE_NOT_BOOLEAN_LITERAL                 12123
#define DTL_ERRCODE_INVALID_ROWID                       12127
#define DTL_ERRCODE_INVALID_CHARACTER_SET               12129
#define DTL_ERRCODE_NOT_ENOUGH_FORMAT_INFO_BUFFER       12151
/* An XID keeps both of its parts in one 128-byte array, at most 64 bytes each, so text can be
   short enough overall and still have one part too long. */
#define DTL_ERRCODE_INVALID_XID_STRING                  12162
#define DTL_ERRCODE_INVALID_LENGTH_UNIT_KEYWORD         12173
#define DTL_ERRCODE_INTERNAL                            12176
#define DTL_ERRCODE_NOT_SUPPORTED_TYPE                  12177
/* Valid ids are 0 to 24. DTL_TYPE_MAX, 25, also means no type, so it must be stopped before it
   indexes a per-type table. The id is unsigned, so an upper-bound test also catches negative
   values. */
#define DTL_ERRCODE_TYPE_OUT_OF_RANGE                   12178
#define DTL_ERRCODE_PRECISION_OUT_OF_RANGE              12179
/* Intervals keep their leading precision in mArgNum1, where other types keep precision, so the
   type decides which of the two codes fits. */
#define DTL_ERRCODE_LEADING_PRECISION_OUT_OF_RANGE      12180
#define DTL_ERRCODE_SCALE_OUT_OF_RANGE                  12181
/* Likewise, mArgNum2 holds scale or, for intervals, fractional-second precision. */
#define DTL_ERRCODE_FRACTIONAL_PRECISION_OUT_OF_RANGE   12182
/* The unit is a signed type, so a range test needs both ends: 0 to 2. */
#define DTL_ERRCODE_LENGTH_UNIT_OUT_OF_RANGE            12183
#define DTL_ERRCODE_INTERVAL_INDICATOR_OUT_OF_RANGE     12184

/* Datetimes, intervals and datetime format models. */
#define DTL_ERRCODE_INVALID_DATE_LITERAL                12013
#define DTL_ERRCODE_INVALID_TIME_LITERAL                12015
#define DTL_ERRCODE_INTERVAL_FIELD_TRUNCATED            12018
#define DTL_ERRCODE_INVALID_INTERVAL_LITERAL            12019
#define DTL_ERRCODE_INVALID_DATE                        12031
#define DTL_ERRCODE_NOT_A_VALID_DATE                    12042
#define DTL_ERRCODE_NOT_A_VALID_TIMESTAMP               12046
#define DTL_ERRCODE_INTERVAL_YEAR_TO_MONTH_TRUNCATED    12050
#define DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_INVALID      12052
#define DTL_ERRCODE_INTERVAL_DAY_TO_SECOND_TRUNCATED    12054
#define DTL_ERRCODE_DATETIME_RESULT_TOO_LONG            12088
#define DTL_ERRCODE_DATETIME_FIELD_OVERFLOW             12126
#define DTL_ERRCODE_DATE_FORMAT_TOO_LONG                12132
#define DTL_ERRCODE_DATE_FORMAT_NOT_RECOGNIZED          12133
#define DTL_ERRCODE_FIELD_CONFLICT                      12135
#define DTL_ERRCODE_LITERAL_MISMATCH                    12136
#define DTL_ERRCODE_INPUT_TOO_SHORT                     12137
#define DTL_ERRCODE_INPUT_TOO_LONG                      12138
#define DTL_ERRCODE_INVALID_YEAR                        12139
#define DTL_ERRCODE_INVALID_MONTH                       12141
#define DTL_ERRCODE_NON_NUMERIC_CHARACTER               12142
#define DTL_ERRCODE_INVALID_DAY_OF_MONTH                12143
#define DTL_ERRCODE_INVALID_DAY_OF_WEEK                 12144
#define DTL_ERRCODE_INVALID_DAY_OF_YEAR                 12145
#define DTL_ERRCODE_FORMAT_CODE_NOT_FOR_INPUT           12146
#define DTL_ERRCODE_ERA_REQUIRED                        12147
#define DTL_ERRCODE_INVALID_JULIAN_DATE                 12148
#define DTL_ERRCODE_FIELD_SPECIFIED_TWICE               12149
/* A Julian day number already fixes the whole date, so a day of year beside it could contradict
   it. */
#define DTL_ERRCODE_JULIAN_WITH_DAY_OF_YEAR             12150
#define DTL_ERRCODE_INVALID_HOUR                        12152
#define DTL_ERRCODE_INVALID_MINUTE                      12153
#define DTL_ERRCODE_INVALID_SECOND                      12154
#define DTL_ERRCODE_INVALID_FRACTIONAL_SECOND           12155
#define DTL_ERRCODE_INVALID_TIME_ZONE_HOUR              12156
#define DTL_ERRCODE_INVALID_TIME_ZONE_MINUTE            12157
#define DTL_ERRCODE_INVALID_SECONDS_IN_DAY              12158
#define DTL_ERRCODE_MERIDIAN_REQUIRED                   12159
#define DTL_ERRCODE_HH24_WITH_MERIDIAN                  12160
#define DTL_ERRCODE_INDICATOR_CONFLICT                  12161
/* A day from 1 to 31 can still be missing from its month, as with 30 February. */
#define DTL_ERRCODE_INVALID_DAY_FOR_MONTH               12163
/* A sign and an era both say which side of year 1 is meant. */
#define DTL_ERRCODE_SIGNED_YEAR_WITH_ERA                12164
#define DTL_ERRCODE_INVALID_ARGUMENT_COUNT              12117

/* NUMERIC values, arithmetic, number format models and function resolution */
#define DTL_ERRCODE_NUMERIC_OUT_OF_RANGE                12060   /* text, multiplication, division */
/* Numeric overflow is split by operation: multiplication gives 12060 but addition gives this code,
   so a test for overflow in general must accept both. */
#define DTL_ERRCODE_NUMERIC_RESULT_OUT_OF_RANGE         12075   /* to integers, addition, rounding */
#define DTL_ERRCODE_BYTE_LENGTH_GREATER_THAN_BUFFER     12078
#define DTL_ERRCODE_INCONSISTENT_FUNCTION_PARAMETERS    12118
#define DTL_ERRCODE_DIVISOR_IS_ZERO                     12122
/* This number lies between the datetime codes 12133 and 12135; the datetime group has its own code
   for a repeated field, 12149. */
#define DTL_ERRCODE_FORMAT_CODE_APPEARS_TWICE           12134
#define DTL_ERRCODE_NUMBER_FORMAT_TOO_LONG              12165
#define DTL_ERRCODE_INVALID_NUMBER_FORMAT               12166
#define DTL_ERRCODE_CANNOT_USE_TOGETHER                 12168
#define DTL_ERRCODE_MAXIMUM_ARGUMENTS_EXCEEDED          12172

/* Comparison, cast and result-type resolution */
#define DTL_ERRCODE_BINARY_LENGTH_GREATER               12027
#define DTL_ERRCODE_COMPARISON_NOT_APPLICABLE           12119
#define DTL_ERRCODE_CONVERSION_NOT_APPLICABLE           12120
#define DTL_ERRCODE_INCONSISTENT_DATATYPES              12131
/* This is the highest code in the list. */
#define DTL_ERRCODE_CANNOT_BE_MATCHED                   12185

#endif /* _DTL_ERROR_CODE_H_ */
