/*
 * dtcFromVarchar.cpp: casts from CHARACTER VARYING.
 */
#include <dtc.h>

// Sends each cast from varying character text to a shared helper chosen by the kind of target.
// Character targets use dtcCharToChar, and the binary ones call dtcPushNotApplicable with both
// type ids and never touch the result. The rest use dtcTextCast, which learns the target from its
// type id. That id has to match the name of the cast, since a wrong one would still compile. For
// the numeric cast the id comes from the result value at run time, because one built-in serves
// both FLOAT and NUMBER.
DTC_DEFINE_CAST( VarcharToBoolean,
                 dtcTextCast( DTL_TYPE_BOOLEAN, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToSmallInt,
                 dtcTextCast( DTL_TYPE_NATIVE_SMALLINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToInteger,
                 dtcTextCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToBigInt,
                 dtcTextCast( DTL_TYPE_NATIVE_BIGINT, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToReal,
                 dtcTextCast( DTL_TYPE_NATIVE_REAL, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToDouble,
                 dtcTextCast( DTL_TYPE_NATIVE_DOUBLE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToNumeric,
                 dtcTextCast( dtcNumericType( aResult ), DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToChar,
                 dtcCharToChar( DTL_TYPE_CHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToVarchar,
                 dtcCharToChar( DTL_TYPE_VARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToLongvarchar,
                 dtcCharToChar( DTL_TYPE_LONGVARCHAR, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToDate,
                 dtcTextCast( DTL_TYPE_DATE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToTime,
                 dtcTextCast( DTL_TYPE_TIME, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToTimestamp,
                 dtcTextCast( DTL_TYPE_TIMESTAMP, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToTimeTz,
                 dtcTextCast( DTL_TYPE_TIME_WITH_TIME_ZONE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToTimestampTz,
                 dtcTextCast( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToIntervalYearToMonth,
                 dtcTextCast( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToIntervalDayToSecond,
                 dtcTextCast( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ) )
DTC_DEFINE_CAST( VarcharToRowId,
                 dtcTextCast( DTL_TYPE_ROWID, DTC_STEP_ARGS ) )

/* Kept as declared: resolution accepts the pair, the built-in refuses it. */
DTC_DEFINE_CAST( VarcharToBinary,
                 dtcPushNotApplicable( DTL_TYPE_VARCHAR, DTL_TYPE_BINARY, aErrorStack ) )
DTC_DEFINE_CAST( VarcharToVarbinary,
                 dtcPushNotApplicable( DTL_TYPE_VARCHAR, DTL_TYPE_VARBINARY, aErrorStack ) )
DTC_DEFINE_CAST( VarcharToLongvarbinary,
                 dtcPushNotApplicable( DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARBINARY, aErrorStack ) )
