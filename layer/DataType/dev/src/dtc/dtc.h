/*
 * dtc.h: the cast built-ins, one list that both their declarations and
 * the cast table are made from, and the steps the casts share.  Internal
 * to the data-type layer.
 */
#ifndef _DTC_H_
#define _DTC_H_ 1

#include <dtd.h>
#include <dtdDateTime.h>

/*
 * DTC_CAST_CELLS( aFirst, aShared ): each filled [source][target] cell as
 * ( source type, target type, word ); the built-in is dtcCast + word.
 * aFirst introduces a word, aShared reuses one (FLOAT and NUMBER share).
 */
#define DTC_CAST_CELLS( aFirst, aShared ) \
    aFirst( DTL_TYPE_BOOLEAN, DTL_TYPE_BOOLEAN, BooleanToBoolean )                                                        \
    aFirst( DTL_TYPE_BOOLEAN, DTL_TYPE_CHAR, BooleanToChar )                                                              \
    aFirst( DTL_TYPE_BOOLEAN, DTL_TYPE_VARCHAR, BooleanToVarchar )                                                        \
    aFirst( DTL_TYPE_BOOLEAN, DTL_TYPE_LONGVARCHAR, BooleanToLongvarchar )                                                \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_SMALLINT, SmallIntToSmallInt )                                      \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_INTEGER, SmallIntToInteger )                                        \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_BIGINT, SmallIntToBigInt )                                          \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_REAL, SmallIntToReal )                                              \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_DOUBLE, SmallIntToDouble )                                          \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_FLOAT, SmallIntToNumeric )                                                 \
    aShared( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NUMBER, SmallIntToNumeric )                                               \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_CHAR, SmallIntToChar )                                                     \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_VARCHAR, SmallIntToVarchar )                                               \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_LONGVARCHAR, SmallIntToLongvarchar )                                       \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, SmallIntToIntervalYearToMonth )                    \
    aFirst( DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_INTERVAL_DAY_TO_SECOND, SmallIntToIntervalDayToSecond )                    \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_SMALLINT, IntegerToSmallInt )                                        \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_INTEGER, IntegerToInteger )                                          \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_BIGINT, IntegerToBigInt )                                            \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_REAL, IntegerToReal )                                                \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_DOUBLE, IntegerToDouble )                                            \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_FLOAT, IntegerToNumeric )                                                   \
    aShared( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NUMBER, IntegerToNumeric )                                                 \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_CHAR, IntegerToChar )                                                       \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_VARCHAR, IntegerToVarchar )                                                 \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_LONGVARCHAR, IntegerToLongvarchar )                                         \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, IntegerToIntervalYearToMonth )                      \
    aFirst( DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_INTERVAL_DAY_TO_SECOND, IntegerToIntervalDayToSecond )                      \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_SMALLINT, BigIntToSmallInt )                                          \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_INTEGER, BigIntToInteger )                                            \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_BIGINT, BigIntToBigInt )                                              \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_REAL, BigIntToReal )                                                  \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_DOUBLE, BigIntToDouble )                                              \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_FLOAT, BigIntToNumeric )                                                     \
    aShared( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NUMBER, BigIntToNumeric )                                                   \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_CHAR, BigIntToChar )                                                         \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_VARCHAR, BigIntToVarchar )                                                   \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_LONGVARCHAR, BigIntToLongvarchar )                                           \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, BigIntToIntervalYearToMonth )                        \
    aFirst( DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_INTERVAL_DAY_TO_SECOND, BigIntToIntervalDayToSecond )                        \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_SMALLINT, RealToSmallInt )                                              \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_INTEGER, RealToInteger )                                                \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_BIGINT, RealToBigInt )                                                  \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_REAL, RealToReal )                                                      \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_DOUBLE, RealToDouble )                                                  \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_FLOAT, RealToNumeric )                                                         \
    aShared( DTL_TYPE_NATIVE_REAL, DTL_TYPE_NUMBER, RealToNumeric )                                                       \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_CHAR, RealToChar )                                                             \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_VARCHAR, RealToVarchar )                                                       \
    aFirst( DTL_TYPE_NATIVE_REAL, DTL_TYPE_LONGVARCHAR, RealToLongvarchar )                                               \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_SMALLINT, DoubleToSmallInt )                                          \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_INTEGER, DoubleToInteger )                                            \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_BIGINT, DoubleToBigInt )                                              \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_REAL, DoubleToReal )                                                  \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_DOUBLE, DoubleToDouble )                                              \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_FLOAT, DoubleToNumeric )                                                     \
    aShared( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NUMBER, DoubleToNumeric )                                                   \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_CHAR, DoubleToChar )                                                         \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_VARCHAR, DoubleToVarchar )                                                   \
    aFirst( DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_LONGVARCHAR, DoubleToLongvarchar )                                           \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_SMALLINT, NumericToSmallInt )                                                 \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_INTEGER, NumericToInteger )                                                   \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_BIGINT, NumericToBigInt )                                                     \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_REAL, NumericToReal )                                                         \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_NATIVE_DOUBLE, NumericToDouble )                                                     \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_FLOAT, NumericToNumeric )                                                            \
    aShared( DTL_TYPE_FLOAT, DTL_TYPE_NUMBER, NumericToNumeric )                                                          \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_CHAR, NumericToChar )                                                                \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_VARCHAR, NumericToVarchar )                                                          \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_LONGVARCHAR, NumericToLongvarchar )                                                  \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, NumericToIntervalYearToMonth )                               \
    aFirst( DTL_TYPE_FLOAT, DTL_TYPE_INTERVAL_DAY_TO_SECOND, NumericToIntervalDayToSecond )                               \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_SMALLINT, NumericToSmallInt )                                               \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_INTEGER, NumericToInteger )                                                 \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_BIGINT, NumericToBigInt )                                                   \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_REAL, NumericToReal )                                                       \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_NATIVE_DOUBLE, NumericToDouble )                                                   \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_FLOAT, NumericToNumeric )                                                          \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_NUMBER, NumericToNumeric )                                                         \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_CHAR, NumericToChar )                                                              \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_VARCHAR, NumericToVarchar )                                                        \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_LONGVARCHAR, NumericToLongvarchar )                                                \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, NumericToIntervalYearToMonth )                             \
    aShared( DTL_TYPE_NUMBER, DTL_TYPE_INTERVAL_DAY_TO_SECOND, NumericToIntervalDayToSecond )                             \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_BOOLEAN, CharToBoolean )                                                              \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_NATIVE_SMALLINT, CharToSmallInt )                                                     \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_NATIVE_INTEGER, CharToInteger )                                                       \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_NATIVE_BIGINT, CharToBigInt )                                                         \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_NATIVE_REAL, CharToReal )                                                             \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_NATIVE_DOUBLE, CharToDouble )                                                         \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_FLOAT, CharToNumeric )                                                                \
    aShared( DTL_TYPE_CHAR, DTL_TYPE_NUMBER, CharToNumeric )                                                              \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_CHAR, CharToChar )                                                                    \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, CharToVarchar )                                                              \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_LONGVARCHAR, CharToLongvarchar )                                                      \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_DATE, CharToDate )                                                                    \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_TIME, CharToTime )                                                                    \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_TIMESTAMP, CharToTimestamp )                                                          \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_TIME_WITH_TIME_ZONE, CharToTimeTz )                                                   \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, CharToTimestampTz )                                         \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, CharToIntervalYearToMonth )                                   \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_INTERVAL_DAY_TO_SECOND, CharToIntervalDayToSecond )                                   \
    aFirst( DTL_TYPE_CHAR, DTL_TYPE_ROWID, CharToRowId )                                                                  \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_BOOLEAN, VarcharToBoolean )                                                        \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_SMALLINT, VarcharToSmallInt )                                               \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_INTEGER, VarcharToInteger )                                                 \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_BIGINT, VarcharToBigInt )                                                   \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_REAL, VarcharToReal )                                                       \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_DOUBLE, VarcharToDouble )                                                   \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_FLOAT, VarcharToNumeric )                                                          \
    aShared( DTL_TYPE_VARCHAR, DTL_TYPE_NUMBER, VarcharToNumeric )                                                        \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_CHAR, VarcharToChar )                                                              \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_VARCHAR, VarcharToVarchar )                                                        \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR, VarcharToLongvarchar )                                                \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_BINARY, VarcharToBinary )                                                          \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_VARBINARY, VarcharToVarbinary )                                                    \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARBINARY, VarcharToLongvarbinary )                                            \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_DATE, VarcharToDate )                                                              \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_TIME, VarcharToTime )                                                              \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_TIMESTAMP, VarcharToTimestamp )                                                    \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_TIME_WITH_TIME_ZONE, VarcharToTimeTz )                                             \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, VarcharToTimestampTz )                                   \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, VarcharToIntervalYearToMonth )                             \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_INTERVAL_DAY_TO_SECOND, VarcharToIntervalDayToSecond )                             \
    aFirst( DTL_TYPE_VARCHAR, DTL_TYPE_ROWID, VarcharToRowId )                                                            \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_BOOLEAN, LongvarcharToBoolean )                                                \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_NATIVE_SMALLINT, LongvarcharToSmallInt )                                       \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_NATIVE_INTEGER, LongvarcharToInteger )                                         \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_NATIVE_BIGINT, LongvarcharToBigInt )                                           \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_NATIVE_REAL, LongvarcharToReal )                                               \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_NATIVE_DOUBLE, LongvarcharToDouble )                                           \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_FLOAT, LongvarcharToNumeric )                                                  \
    aShared( DTL_TYPE_LONGVARCHAR, DTL_TYPE_NUMBER, LongvarcharToNumeric )                                                \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_CHAR, LongvarcharToChar )                                                      \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_VARCHAR, LongvarcharToVarchar )                                                \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_LONGVARCHAR, LongvarcharToLongvarchar )                                        \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_DATE, LongvarcharToDate )                                                      \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_TIME, LongvarcharToTime )                                                      \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_TIMESTAMP, LongvarcharToTimestamp )                                            \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_TIME_WITH_TIME_ZONE, LongvarcharToTimeTz )                                     \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, LongvarcharToTimestampTz )                           \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, LongvarcharToIntervalYearToMonth )                     \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_INTERVAL_DAY_TO_SECOND, LongvarcharToIntervalDayToSecond )                     \
    aFirst( DTL_TYPE_LONGVARCHAR, DTL_TYPE_ROWID, LongvarcharToRowId )                                                    \
    aFirst( DTL_TYPE_BINARY, DTL_TYPE_BINARY, BinaryToBinary )                                                            \
    aFirst( DTL_TYPE_BINARY, DTL_TYPE_VARBINARY, BinaryToVarbinary )                                                      \
    aFirst( DTL_TYPE_BINARY, DTL_TYPE_LONGVARBINARY, BinaryToLongvarbinary )                                              \
    aFirst( DTL_TYPE_VARBINARY, DTL_TYPE_BINARY, VarbinaryToBinary )                                                      \
    aFirst( DTL_TYPE_VARBINARY, DTL_TYPE_VARBINARY, VarbinaryToVarbinary )                                                \
    aFirst( DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY, VarbinaryToLongvarbinary )                                        \
    aFirst( DTL_TYPE_LONGVARBINARY, DTL_TYPE_BINARY, LongvarbinaryToBinary )                                              \
    aFirst( DTL_TYPE_LONGVARBINARY, DTL_TYPE_VARBINARY, LongvarbinaryToVarbinary )                                        \
    aFirst( DTL_TYPE_LONGVARBINARY, DTL_TYPE_LONGVARBINARY, LongvarbinaryToLongvarbinary )                                \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_CHAR, DateToChar )                                                                    \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_VARCHAR, DateToVarchar )                                                              \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_LONGVARCHAR, DateToLongvarchar )                                                      \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_DATE, DateToDate )                                                                    \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_TIMESTAMP, DateToTimestamp )                                                          \
    aFirst( DTL_TYPE_DATE, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DateToTimestampTz )                                         \
    aFirst( DTL_TYPE_TIME, DTL_TYPE_CHAR, TimeToChar )                                                                    \
    aFirst( DTL_TYPE_TIME, DTL_TYPE_VARCHAR, TimeToVarchar )                                                              \
    aFirst( DTL_TYPE_TIME, DTL_TYPE_LONGVARCHAR, TimeToLongvarchar )                                                      \
    aFirst( DTL_TYPE_TIME, DTL_TYPE_TIME, TimeToTime )                                                                    \
    aFirst( DTL_TYPE_TIME, DTL_TYPE_TIME_WITH_TIME_ZONE, TimeToTimeTz )                                                   \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_CHAR, TimestampToChar )                                                          \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_VARCHAR, TimestampToVarchar )                                                    \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_LONGVARCHAR, TimestampToLongvarchar )                                            \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_DATE, TimestampToDate )                                                          \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_TIME, TimestampToTime )                                                          \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP, TimestampToTimestamp )                                                \
    aFirst( DTL_TYPE_TIMESTAMP, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, TimestampToTimestampTz )                               \
    aFirst( DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_CHAR, TimeTzToChar )                                                   \
    aFirst( DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_VARCHAR, TimeTzToVarchar )                                             \
    aFirst( DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_LONGVARCHAR, TimeTzToLongvarchar )                                     \
    aFirst( DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_TIME, TimeTzToTime )                                                   \
    aFirst( DTL_TYPE_TIME_WITH_TIME_ZONE, DTL_TYPE_TIME_WITH_TIME_ZONE, TimeTzToTimeTz )                                  \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_CHAR, TimestampTzToChar )                                         \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_VARCHAR, TimestampTzToVarchar )                                   \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_LONGVARCHAR, TimestampTzToLongvarchar )                           \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_DATE, TimestampTzToDate )                                         \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_TIME, TimestampTzToTime )                                         \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_TIMESTAMP, TimestampTzToTimestamp )                               \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_TIME_WITH_TIME_ZONE, TimestampTzToTimeTz )                        \
    aFirst( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, TimestampTzToTimestampTz )              \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_NATIVE_SMALLINT, IntervalYearToMonthToSmallInt )                    \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_NATIVE_INTEGER, IntervalYearToMonthToInteger )                      \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_NATIVE_BIGINT, IntervalYearToMonthToBigInt )                        \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_FLOAT, IntervalYearToMonthToNumeric )                               \
    aShared( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_NUMBER, IntervalYearToMonthToNumeric )                             \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_CHAR, IntervalYearToMonthToChar )                                   \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_VARCHAR, IntervalYearToMonthToVarchar )                             \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_LONGVARCHAR, IntervalYearToMonthToLongvarchar )                     \
    aFirst( DTL_TYPE_INTERVAL_YEAR_TO_MONTH, DTL_TYPE_INTERVAL_YEAR_TO_MONTH, IntervalYearToMonthToIntervalYearToMonth )  \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_NATIVE_SMALLINT, IntervalDayToSecondToSmallInt )                    \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_NATIVE_INTEGER, IntervalDayToSecondToInteger )                      \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_NATIVE_BIGINT, IntervalDayToSecondToBigInt )                        \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_FLOAT, IntervalDayToSecondToNumeric )                               \
    aShared( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_NUMBER, IntervalDayToSecondToNumeric )                             \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_CHAR, IntervalDayToSecondToChar )                                   \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_VARCHAR, IntervalDayToSecondToVarchar )                             \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_LONGVARCHAR, IntervalDayToSecondToLongvarchar )                     \
    aFirst( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTL_TYPE_INTERVAL_DAY_TO_SECOND, IntervalDayToSecondToIntervalDayToSecond )  \
    aFirst( DTL_TYPE_ROWID, DTL_TYPE_CHAR, RowIdToChar )                                                                  \
    aFirst( DTL_TYPE_ROWID, DTL_TYPE_VARCHAR, RowIdToVarchar )                                                            \
    aFirst( DTL_TYPE_ROWID, DTL_TYPE_LONGVARCHAR, RowIdToLongvarchar )                                                    \
    aFirst( DTL_TYPE_ROWID, DTL_TYPE_ROWID, RowIdToRowId )                                                               

/* Pastes the word onto dtcCast, so the row with SmallIntToNumeric declares
   dtcCastSmallIntToNumeric. The semicolon belongs here because the rows of the list have none.
   DTL_DECLARE_BUILT_IN itself must stay free of one, since DTC_DEFINE_CAST puts a function body
   straight after it. The source and target types are ignored: they matter to an expansion that
   fills table cells, not to a declaration. */
#define DTC_DECLARE_CAST( aSource, aTarget, aWord )  DTL_DECLARE_BUILT_IN( dtcCast##aWord );
/* Swallows the rows that reuse a word. SmallIntToNumeric appears first for the FLOAT target and
   again for NUMBER, and only the first row yields a declaration. A word that appears solely in
   aShared rows would therefore never be declared, so when a row is removed or moved, one aFirst
   row has to remain for each word still in use. The rows with NUMBER as source or target are all
   of the shared kind. */
#define DTC_DECLARE_NONE( aSource, aTarget, aWord )

/* Declares the built-in of each word in the list. A new cast needs its row in the list and a
   definition under the same word, normally through DTC_DEFINE_CAST. If the definition is left out,
   this line still compiles, and the gap shows up at link time once something takes the address of
   the function. The list ends without a semicolon because each expanded declaration brings its
   own. */
DTC_CAST_CELLS( DTC_DECLARE_CAST, DTC_DECLARE_NONE )

/* The attributes of a cast's target: element 1 of the attribute array. */
#define DTC_TARGET_ATTR( aAttrs )  ( &(aAttrs)[1] )

/*
 * Shared steps.  aTarget is the target type; every step writes aResult,
 * whose buffer is dtlDataTypeMaxBufferSize[aTarget] bytes (the long
 * varying ones grow it).
 */
stlStatus dtcCopyFixed( const dtlDataValue * aSource, stlInt64 aSize, dtlDataValue * aResult,
                        stlErrorStack * aErrorStack );
/* The value goes to aInteger and not to a result, so this is the reading half of a cast. No source
   type is passed, so the width of the stored integer has to be learned from aSource itself. One
   stlInt64 holds any SMALLINT, INTEGER or BIGINT without loss, which is why the setting half,
   dtcSetFromInteger, needs a single input type for all three sources. Check the status before
   using aInteger. */
stlStatus dtcReadInteger( const dtlDataValue * aSource, stlInt64 * aInteger, stlErrorStack * aErrorStack );
/* Widening a REAL to stlFloat64 is exact, but it keeps the rounding the REAL already had: a REAL
   0.1 arrives as about 0.10000000149, not as the DOUBLE nearest to 0.1. Once in aReal, the value
   no longer shows which of the two types it came from. A step that depends on that, such as
   producing the shortest text, has to work from the source value instead. */
stlStatus dtcReadReal( const dtlDataValue * aSource, stlFloat64 * aReal, stlErrorStack * aErrorStack );
/* One function for many targets, so aTarget chooses the form of the result. In the cast list the
   integer sources reach the integer, floating, FLOAT, NUMBER, character and interval types, but
   not BOOLEAN, the datetime types, binary or ROWID. aAttr points at the target's own record,
   already picked out with DTC_TARGET_ATTR; passing the whole attribute array would make it read
   element 0 instead. */
stlStatus dtcSetFromInteger( dtlDataType aTarget, stlInt64 aInteger, const dtlDataTypeAttr * aAttr,
                             dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                             stlErrorStack * aErrorStack );
/* The counterpart of dtcSetFromInteger for a floating value. The cast list gives REAL and DOUBLE
   no interval targets, so the set of types to serve is smaller than for integers. The character
   targets have their own step, dtcFloatingToText, which receives the source value and thus still
   knows whether it was a REAL or a DOUBLE; here only the widened number is available. */
stlStatus dtcSetFromReal( dtlDataType aTarget, stlFloat64 aReal, const dtlDataTypeAttr * aAttr,
                          dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                          stlErrorStack * aErrorStack );
/* Takes the text as a pointer and a length, so it can be given characters that come from a value
   buffer or from a rendering made on the way, without wrapping them in a dtlDataValue first.
   dtcTextCast is the matching entry for a source that is already a character value. The attributes
   are those of the target and say nothing about the text. */
stlStatus dtcSetFromText( dtlDataType aTarget, const stlChar * aText, stlInt64 aTextLength,
                          const dtlDataTypeAttr * aAttr, dtlDataValue * aResult, dtlFuncVector * aVectorFunc,
                          void * aVectorArg, stlErrorStack * aErrorStack );
/* The source's own text form (at most aTextSize bytes) through the target's text setter. */
stlStatus dtcValueToText( dtlDataValue * aSource, stlInt64 aPrecision, stlInt64 aScale, stlInt64 aTextSize,
                          dtlDataType aTarget, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                          dtlFuncVector * aVectorFunc, void * aVectorArg, stlErrorStack * aErrorStack );

/* Decimal precision and scale of a FLOAT or NUMBER target. */
stlStatus dtcNumericTarget( dtlDataType aTarget, const dtlDataTypeAttr * aAttr, stlInt64 * aPrecision,
                            stlInt64 * aScale, stlErrorStack * aErrorStack );
/* aTarget has to be FLOAT or NUMBER; a built-in shared by both gets it from dtcNumericType. Size
   is no concern for the image: the largest BIGINT magnitude, 9223372036854775808, has 19 decimal
   digits and so needs 10 base-100 digits out of the 20 available. The target's precision can still
   be smaller than the number, which is why this takes attributes and returns a status, unlike
   dtlInt64ToNumeric. That magnitude is also one more than a positive stlInt64 can hold, so
   negating the smallest integer needs an unsigned type. */
stlStatus dtcIntegerToNumeric( dtlDataType aTarget, stlInt64 aInteger, const dtlDataTypeAttr * aAttr,
                               dtlDataValue * aResult, stlErrorStack * aErrorStack );
/* NUMBER rounded half away from zero to an integer within [aMin, aMax] (12075 outside). */
stlStatus dtcNumericToInteger( const dtlDataValue * aSource, stlInt64 aMin, stlInt64 aMax, stlInt64 * aInteger,
                               stlErrorStack * aErrorStack );
/* Serves four cells of the list: FLOAT and NUMBER as source, each to FLOAT and NUMBER. The image
   is the same for both types, so the source needs no distinction, but the target does, because
   dtcNumericTarget derives precision and scale from the target type together with its attributes.
   A cast from a type to itself takes this path too and still depends on the attributes given. The
   parameters stop before the vector pair, so DTC_STEP_ARGS does not fit this function. */
stlStatus dtcNumericToNumeric( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                               dtlDataValue * aResult, stlErrorStack * aErrorStack );
/* aTarget is one of the two interval types. The number alone does not settle the result: 15 is a
   different interval as a count of years than as a count of months, so the interval indicator in
   aAttr is needed to give it a unit. dtcIntervalToInteger covers the opposite direction. The
   parameters after aTarget follow DTC_STEP_ARGS, so a cast body can be written as
   dtcNumericToInterval( DTL_TYPE_INTERVAL_DAY_TO_SECOND, DTC_STEP_ARGS ). */
stlStatus dtcNumericToInterval( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                                dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                                stlErrorStack * aErrorStack );

/* Character to character and binary to binary copies. */
stlStatus dtcCharToChar( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                         dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                         stlErrorStack * aErrorStack );
/* Covers nine cells, BINARY, VARBINARY and LONGVARBINARY each to all three, as dtcCharToChar does
   for the three character types. VARCHAR to a binary type is also in the list, but its source is
   text and so it is not one of these nine. The result buffer differs by target: the fixed maximum
   size for BINARY and VARBINARY, a growing one for LONGVARBINARY, so aTarget must agree with the
   result the caller prepared. */
stlStatus dtcBinaryToBinary( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                             dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                             stlErrorStack * aErrorStack );
/* The source type comes first here, while the other steps that take a target type begin with it.
   Both parameters have the same type, so swapped arguments compile and would only make the message
   name the cast backwards. Since it returns a status, the call can serve as a return expression or
   as the whole body of a DTC_DEFINE_CAST. */
stlStatus dtcPushNotApplicable( dtlDataType aSource, dtlDataType aTarget, stlErrorStack * aErrorStack );

/* REAL or DOUBLE exponent text through the target's text setter. */
stlStatus dtcFloatingToText( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                             dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                             stlErrorStack * aErrorStack );
/* An interval's single-field count as a number of the target type. */
stlStatus dtcIntervalCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                           dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                           stlErrorStack * aErrorStack );
/* A local time of day as a TIME of the target's precision. */
stlStatus dtcWriteTimeOfDay( stlInt64 aLocal, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                             stlErrorStack * aErrorStack );
/* A TIME or TIMESTAMP source as TIME or TIMESTAMP WITH TIME ZONE in the session's zone. */
stlStatus dtcWriteZoned( const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr, dtlDataValue * aResult,
                         dtlFuncVector * aVectorFunc, void * aVectorArg, stlErrorStack * aErrorStack );

/* Interval to a number: the count of the source's single field. */
stlStatus dtcIntervalToInteger( const dtlDataValue * aSource, stlInt64 * aInteger, stlErrorStack * aErrorStack );

/* FLOAT and NUMBER targets share their built-ins: the caller's result type says which. */
inline dtlDataType dtcNumericType( const dtlDataValue * aResult )
{
    /* The caller must set aResult->mType before it calls the built-in, because one function
       pointer sits in both the FLOAT and the NUMBER cell and nothing else in the call tells them
       apart. With mType equal to DTL_TYPE_FLOAT the answer is FLOAT; any other value, including
       one that was never set properly, counts as NUMBER and raises no error. A cast to FLOAT with
       a stale mType would thus be given NUMBER's precision and scale rules. */
    return ( aResult->mType == DTL_TYPE_FLOAT ) ? (dtlDataType)DTL_TYPE_FLOAT : (dtlDataType)DTL_TYPE_NUMBER;
}

/*
 * One cast built-in: aBody is an expression over sSource (argument 0),
 * sAttr (the target's attributes), aResult, aArgumentAttrs, aVectorFunc,
 * aVectorArg and aErrorStack.
 */
#define DTC_DEFINE_CAST( aWord, aBody )                                         \
    DTL_DECLARE_BUILT_IN( dtcCast##aWord )                                      \
    {                                                                           \
        dtlDataValue          * sSource = aArguments[0];                        \
        const dtlDataTypeAttr * sAttr = DTC_TARGET_ATTR( aArgumentAttrs );      \
        (void)aArgumentCount;                                                   \
        (void)sSource;                                                          \
        (void)sAttr;                                                            \
        (void)aVectorFunc;                                                      \
        (void)aVectorArg;                                                       \
        (void)aResult;                                                          \
        return ( aBody );                                                       \
    }

/* The common argument list of the shared steps, named as in DTC_DEFINE_CAST. */
#define DTC_STEP_ARGS  sSource, sAttr, aResult, aVectorFunc, aVectorArg, aErrorStack

/* The session's text of a datetime value (at most 560 characters) through the target's text setter. */
#define DTC_DATETIME_TEXT_SIZE  560
/* Uses sSource, sAttr and the other names directly, so it works only inside a DTC_DEFINE_CAST body
   or a function with the same local names. It has no trailing semicolon and can therefore be the
   body expression itself. DTL_NOT_APPLICABLE fills the source's precision and scale, because sAttr
   describes the target alone. With five datetime sources and three character targets, the list has
   fifteen cells of this kind, for example DateToVarchar, where aTarget is DTL_TYPE_VARCHAR. */
#define DTC_DATETIME_TO_TEXT( aTarget )                                                              \
    dtcValueToText( sSource, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, DTC_DATETIME_TEXT_SIZE, aTarget, \
                    sAttr, aResult, aVectorFunc, aVectorArg, aErrorStack )

/* A datetime value of aSize bytes read from argument 0, checked first. */
stlStatus dtcReadImage( const dtlDataValue * aSource, stlInt64 aSize, void * aImage, stlErrorStack * aErrorStack );
/* Writes an image of aSize bytes as the result. */
void dtcWriteImage( const void * aImage, stlInt64 aSize, dtlDataValue * aResult );
/* The zone of the session (minus its GMT offset) and a TIME or TIMESTAMP value moved to UTC with it. */
stlInt32 dtcSessionZone( dtlFuncVector * aVectorFunc, void * aVectorArg );

/* A source's value through the target's set-from-integer, set-from-double or set-from-text function. */
stlStatus dtcIntegerCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                          dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                          stlErrorStack * aErrorStack );
/* For REAL and DOUBLE sources; the type is not passed and has to be found in aSource. In a cast
   definition the call is dtcRealCast( DTL_TYPE_NATIVE_INTEGER, DTC_STEP_ARGS ), and the same text
   serves RealToInteger and DoubleToInteger alike. For a FLOAT or NUMBER target the first argument
   should be dtcNumericType( aResult ), because a fixed type there would be wrong for one of the
   two cells that share the built-in. */
stlStatus dtcRealCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                       dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                       stlErrorStack * aErrorStack );
/* For CHAR, VARCHAR and LONGVARCHAR sources. The three have the same targets in the list except
   that only VARCHAR also goes to BINARY, VARBINARY and LONGVARBINARY. When the target is itself a
   character type, dtcCharToChar is the step made for it. As with dtcIntegerCast and dtcRealCast,
   the arguments after aTarget are exactly DTC_STEP_ARGS; keep that order in all of them, since the
   macro passes its names by position. */
stlStatus dtcTextCast( dtlDataType aTarget, const dtlDataValue * aSource, const dtlDataTypeAttr * aAttr,
                       dtlDataValue * aResult, dtlFuncVector * aVectorFunc, void * aVectorArg,
                       stlErrorStack * aErrorStack );

#endif /* _DTC_H_ */
