/*
 * zllCatalog.h: the frame the catalog functions share: their argument
 * checks, the identifier and pattern arguments, and the text builder whose
 * query runs on the caller's statement like an SQLExecDirect.
 */
#ifndef _ZLL_CATALOG_H_
#define _ZLL_CATALOG_H_ 1

#include <zlDef.h>

/* A text argument of a catalog function: the driver's own terminated copy once taken. */
typedef struct zllCatalogArg
{
    const stlChar * mText;      /* null: the argument was not given */
    stlInt64        mLength;    /* bytes; SQL_NTS until the length is taken */
} zllCatalogArg;

/* The statement text being built, in the statement's region. */
typedef struct zllCatalogText
{
    stlChar  * mBuffer;
    stlInt64   mSize;           /* bytes, terminator included */
    stlInt64   mLength;
    stlBool    mOverflow;       /* a piece did not fit: the text must not run */
} zllCatalogText;

/* Text buffer sizes, terminator included. */
#define ZLL_CATALOG_TEXT_SIZE          2048
#define ZLL_CATALOG_COLUMNS_TEXT_SIZE  20649
#define ZLL_CATALOG_PROC_COLUMNS_SIZE  20480

SQLRETURN zllCatalogCheckStates( zlsStmt * aStmt, stlErrorStack * aErrorStack );
SQLRETURN zllCatalogTakeLength( zlsStmt * aStmt, zllCatalogArg * aArg, stlErrorStack * aErrorStack );
SQLRETURN zllCatalogIdentifier( zllCatalogArg * aArg, stlBool aMetadataId );
SQLRETURN zllCatalogAllocText( zlsStmt * aStmt, stlInt64 aSize, zllCatalogText * aText, stlErrorStack * aErrorStack );
void      zllCatalogAppend( zllCatalogText * aText, const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 2, 3 );
/* aHead, the value with every single quote doubled, then "' "; nothing for an empty argument. */
void      zllCatalogCondition( zllCatalogText * aText, const stlChar * aHead, const zllCatalogArg * aArg );
void      zllCatalogQuotedValue( zllCatalogText * aText, const stlChar * aValue, stlInt64 aLength );
SQLRETURN zllCatalogRun( zlsStmt * aStmt, zllCatalogText * aText, stlErrorStack * aErrorStack );

#endif /* _ZLL_CATALOG_H_ */
