/*
 * zlvCToSqlShared.h: pieces the application-to-server members of the
 * floating, NUMERIC, binary, datetime and interval families share
 * (zlvCToSqlShared.cpp): the member shape, the refusals they push alike
 * and the hand-over of a text to a character target.
 */
#ifndef _ZLV_C_TO_SQL_SHARED_H_
#define _ZLV_C_TO_SQL_SHARED_H_ 1

#include <zlDef.h>
#include <zlvConvert.h>

/*
 * A member that hands its arguments to a family worker; no member of
 * these families reports a warning, so the with-info flag stays as the
 * caller set it.
 */
#define ZLV_C_TO_SQL_MEMBER( aName, aCall )                      \
    ZLV_DECLARE_C_TO_SQL( aName )                                \
    {                                                            \
        (void)aStmt;                                             \
        (void)aParameterValuePtr;                                \
        (void)aIndicator;                                        \
        (void)aApdRec;                                           \
        (void)aIpdRec;                                           \
        (void)aDataValue;                                        \
        (void)aSuccessWithInfo;                                  \
        return aCall;                                            \
    }

/* 22001 with the parameter-truncated detail; always STL_FAILURE. */
stlStatus zlvPushParamTruncated( stlErrorStack * aErrorStack );
/* 22003 with the parameter whole-part detail; always STL_FAILURE. */
stlStatus zlvPushParamWholeTruncated( stlErrorStack * aErrorStack );
/* 22015 with the parameter leading-field detail; always STL_FAILURE. */
stlStatus zlvPushParamLeadingFieldLoss( stlErrorStack * aErrorStack );

/*
 * A text into a CHAR (not blank-padded), VARCHAR or LONG VARCHAR value at
 * the IPD's length in octets, converted from the client character set to
 * the database one; the setter's own errors pass up unchanged.
 */
stlStatus zlvSetTextToSql( zlsStmt       * aStmt,
                           SQLSMALLINT     aSqlType,
                           const stlChar * aText,
                           stlInt64        aLength,
                           zldDescRec    * aIpdRec,
                           dtlDataValue  * aDataValue,
                           stlErrorStack * aErrorStack );

#endif /* _ZLV_C_TO_SQL_SHARED_H_ */
