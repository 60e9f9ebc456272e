/*
 * zlvBinaryToC.cpp: server BINARY, BINARY VARYING, BINARY LONG VARYING and ROWID values to C.
 */
#include <zlDef.h>
#include <zlvConvert.h>

ZLV_SQL_TO_C_NOT_BUILT( zlvSqlBinaryToCChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlBinaryToCWchar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlBinaryToCLongVarChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlBinaryToCBinary )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlBinaryToCLongVarBinary )

ZLV_SQL_TO_C_NOT_BUILT( zlvSqlVarBinaryToCChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlVarBinaryToCWchar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlVarBinaryToCLongVarChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlVarBinaryToCBinary )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlVarBinaryToCLongVarBinary )

ZLV_SQL_TO_C_NOT_BUILT( zlvSqlLongVarBinaryToCChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlLongVarBinaryToCWchar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlLongVarBinaryToCLongVarChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlLongVarBinaryToCBinary )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlLongVarBinaryToCLongVarBinary )

ZLV_SQL_TO_C_NOT_BUILT( zlvSqlRowIdToCChar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlRowIdToCWchar )
ZLV_SQL_TO_C_NOT_BUILT( zlvSqlRowIdToCLongVarChar )
