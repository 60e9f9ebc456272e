/*
 * dtcFromLongvarchar.cpp: casts from CHARACTER LONG VARYING.
 */
#include <dtc.h>

// Sends each cast from long character text to one of two shared helpers, chosen by the kind of
// target. Character targets use dtcCharToChar, and all the others use dtcTextCast, which is told
// the target by its type id. That id must agree with the name of the cast, as the signatures are
// alike and a wrong id would still compile. The numeric cast has no fixed id: FLOAT and NUMBER
// share one built-in, so dtcNumericType works out the target from the result value on each call.
DTC_DEFINE_CAST( LongvarcharToBoolean,
                 dtcTextCast( DTL_TYPE_BOOLEAN, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToSmallInt,
                 dtcTextCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToInteger,
                 dtcTextCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToBigInt,
                 dtcTextCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToReal,
                 dtcTextCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToDouble,
                 dtcTextCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToNumeric,
                 dtcTextCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToChar,
                 dtcCharToChar( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToVarchar,
                 dtcCharToChar( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToLongvarchar,
                 dtcCharToChar( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToDate,
                 dtcTextCast( DTL_TYPE_DATE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToTime,
                 dtcTextCast( DTL_TYPE_TIME, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToTimestamp,
                 dtcTextCast( DTL_TYPE_TIMESTAMP, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToTimeTz,
                 dtcTextCast( DTL_TYPE_TIME_WITH_TIME_ZONE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToTimestampTz,
                 dtcTextCast( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToIntervalYearToMonth,
                 dtcTextCast( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToIntervalDayToSecond,
                 dtcTextCast( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( LongvarcharToRowId,
                 dtcTextCast( DTL_TYPE_ROWID, DTC_STEP_ARGS ) )
