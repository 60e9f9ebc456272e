/*
 * zlf.h: SQLGetInfo's answers and SQLGetFunctions' table.
 */
#ifndef _ZLF_H_
#define _ZLF_H_ 1

#include <zlDef.h>

/* How an InfoType's answer is written. */
typedef enum
{
    ZLF_INFO_REFUSED = 0,   /* not an InfoType of this ODBC version */
    ZLF_INFO_USMALLINT,
    ZLF_INFO_UINTEGER,
    ZLF_INFO_HANDLE,
    ZLF_INFO_TEXT
} zlfInfoForm;

zlfInfoForm zlfGetInfoForm( SQLUSMALLINT aInfoType );

/* The answer of one InfoType into the caller's buffer; aTextLength gets a text's full length. */
stlStatus zlfGetInfo( zlcDbc        * aDbc,
                      SQLUSMALLINT    aInfoType,
                      SQLPOINTER      aValue,
                      SQLSMALLINT     aBufferLength,
                      stlInt16      * aTextLength,
                      stlErrorStack * aErrorStack );

void zlfGetFunctions( SQLUSMALLINT aFunctionId, SQLUSMALLINT * aSupported );

#endif /* _ZLF_H_ */
