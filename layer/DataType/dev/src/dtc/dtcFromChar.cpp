/*
 * dtcFromChar.cpp: casts from CHARACTER.
 */
#include <dtc.h>

// Splits the casts from character data between two shared routines. Targets that are not text,
// such as booleans, numbers, dates, times, intervals and row ids, go to dtcTextCast with the
// target type code. The three character targets go to dtcCharToChar, and even the same-type cast
// takes that route instead of a fixed-size copy, so it too receives the attributes and the vector
// arguments. The numeric entry has no constant type code: dtcNumericType( aResult ) supplies it on
// each call, so the result value decides which numeric type is produced.
DTC_DEFINE_CAST( CharToBoolean,
                 dtcTextCast( DTL_TYPE_BOOLEAN, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToSmallInt,
                 dtcTextCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToInteger,
                 dtcTextCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToBigInt,
                 dtcTextCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToReal,
                 dtcTextCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToDouble,
                 dtcTextCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToNumeric,
                 dtcTextCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToChar,
                 dtcCharToChar( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToVarchar,
                 dtcCharToChar( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToLongvarchar,
                 dtcCharToChar( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToDate,
                 dtcTextCast( DTL_TYPE_DATE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToTime,
                 dtcTextCast( DTL_TYPE_TIME, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToTimestamp,
                 dtcTextCast( DTL_TYPE_TIMESTAMP, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToTimeTz,
                 dtcTextCast( DTL_TYPE_TIME_WITH_TIME_ZONE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToTimestampTz,
                 dtcTextCast( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToIntervalYearToMonth,
                 dtcTextCast( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToIntervalDayToSecond,
                 dtcTextCast( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( CharToRowId,
                 dtcTextCast( DTL_TYPE_ROWID, DTC_STEP_ARGS ) )
