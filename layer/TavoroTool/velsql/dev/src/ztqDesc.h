/*
 * ztqDesc.h: \desc and \idesc: the columns of a table, the keys of an index.
 */
#ifndef _ZTQ_DESC_H_
#define _ZTQ_DESC_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdDesc );
ZTQ_DECLARE_CMD_FUNC( ztqCmdIdesc );

/* The TYPE text of DESC: at most 127 bytes. */
#define ZTQ_DESC_TYPE_TEXT_SIZE  128

/* What one column's implementation row descriptor record says of its type. */
typedef struct ztqDescTypeInfo
{
    SQLSMALLINT   mConciseType;
    stlChar       mTypeName[ZTQ_DESC_TYPE_TEXT_SIZE];
    SQLSMALLINT   mFixedPrecScale;
    SQLSMALLINT   mPrecision;
    SQLSMALLINT   mScale;
    SQLULEN       mLength;
    SQLINTEGER    mIntervalPrecision;
    SQLSMALLINT   mLengthUnit;      /* 1: characters */
} ztqDescTypeInfo;

void ztqMakeDescTypeText( const ztqDescTypeInfo * aInfo, stlChar * aText, stlSize aSize );

#endif /* _ZTQ_DESC_H_ */
