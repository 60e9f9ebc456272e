/*
 * dtlTypeShort.h: short names of the data types and of their groups, for
 * the type tables of the comparison and result-type resolution.
 */
#ifndef _DTL_TYPE_SHORT_H_
#define _DTL_TYPE_SHORT_H_ 1

#include <dtd.h>

#define T_BOOL   DTL_TYPE_BOOLEAN
#define T_SINT   DTL_TYPE_NATIVE_SMALLINT
#define T_INT    DTL_TYPE_NATIVE_INTEGER
#define T_BINT   DTL_TYPE_NATIVE_BIGINT
#define T_REAL   DTL_TYPE_NATIVE_REAL
#define T_DBL    DTL_TYPE_NATIVE_DOUBLE
#define T_FLOAT  DTL_TYPE_FLOAT
#define T_NUM    DTL_TYPE_NUMBER
#define T_CHAR   DTL_TYPE_CHAR
#define T_VCHAR  DTL_TYPE_VARCHAR
#define T_LVCHAR DTL_TYPE_LONGVARCHAR
#define T_BIN    DTL_TYPE_BINARY
#define T_VBIN   DTL_TYPE_VARBINARY
#define T_LVBIN  DTL_TYPE_LONGVARBINARY
#define T_DATE   DTL_TYPE_DATE
#define T_TIME   DTL_TYPE_TIME
#define T_TS     DTL_TYPE_TIMESTAMP
#define T_TIMETZ DTL_TYPE_TIME_WITH_TIME_ZONE
#define T_TSTZ   DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE
#define T_IYM    DTL_TYPE_INTERVAL_YEAR_TO_MONTH
#define T_IDS    DTL_TYPE_INTERVAL_DAY_TO_SECOND
#define T_ROWID  DTL_TYPE_ROWID

namespace
{

typedef std::initializer_list<stlUInt32> dtlTypes;

constexpr dtlTypes INTS  = { T_SINT, T_INT, T_BINT };
constexpr dtlTypes CHARS = { T_CHAR, T_VCHAR, T_LVCHAR };

} /* namespace */

#endif /* _DTL_TYPE_SHORT_H_ */
