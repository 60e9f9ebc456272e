/*
 * zlvCToSqlShared.h: what the floating, NUMERIC, binary, datetime and
 * interval members to server values share beyond zlvCToSql.h
 * (zlvCToSqlShared.cpp): the member shape and the leading-field refusal.
 */
#ifndef _ZLV_C_TO_SQL_SHARED_H_
#define _ZLV_C_TO_SQL_SHARED_H_ 1

#include <zlDef.h>
#include <zlvConvert.h>
#include <zlvCToSql.h>

/*
 * A member: the frame's test of the data pointer and StrLen_or_Ind (a
 * null value is stored as such and nothing is read), then the family
 * worker.  aReadsLength for binary data, which SQL_NTS ends at its first
 * zero byte; a fixed-size source ignores its length as ODBC has it.  No
 * member of these families reports a warning, so the with-info flag stays
 * as the caller set it.
 */
#define ZLV_C_TO_SQL_MEMBER( aName, aReadsLength, aCall )                                           \
    ZLV_DECLARE_C_TO_SQL( aName )                                                                   \
    {                                                                                               \
        stlBool sConvert = STL_FALSE;                                                               \
                                                                                                    \
        (void)aApdRec;                                                                              \
        (void)aSuccessWithInfo;                                                                     \
        if( zlvBeginCToSql( aParameterValuePtr, aIndicator, aReadsLength, aDataValue, &sConvert,    \
                            aErrorStack ) != STL_SUCCESS )                                          \
        {                                                                                           \
            return STL_FAILURE;                                                                     \
        }                                                                                           \
        return ( sConvert == STL_TRUE ) ? ( aCall ) : STL_SUCCESS;                                  \
    }

/* 22015 with the parameter's leading-field detail; always STL_FAILURE. */
stlStatus zlvPushParamLeadingFieldLoss( stlErrorStack * aErrorStack );

/* A text into a CHAR (not blank-padded), VARCHAR or LONG VARCHAR value, measured in octets. */
inline stlStatus zlvSetTextToSql( zlsStmt       * aStmt,
                                  SQLSMALLINT     aSqlType,
                                  const stlChar * aText,
                                  stlInt64        aLength,
                                  zldDescRec    * aIpdRec,
                                  dtlDataValue  * aDataValue,
                                  stlErrorStack * aErrorStack )
{
    return zlvSetSqlFromString( aStmt, aSqlType, aText, aLength, DTL_STRING_LENGTH_UNIT_OCTETS, aIpdRec,
                                aDataValue, aErrorStack );
}

#endif /* _ZLV_C_TO_SQL_SHARED_H_ */
