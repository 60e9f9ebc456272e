/*
 * ztqCmdTree.h: the helpers of the command-tree builders that the command
 * scanner and grammar use too.  Internal to the tool.
 */
#ifndef _ZTQ_CMD_TREE_H_
#define _ZTQ_CMD_TREE_H_ 1

#include <ztqDef.h>
#include <ztqCmdParser.h>

/*
 * A NUL-terminated copy of aLength bytes in the command's region; NULL sets
 * the error flag.  Inline: the scanner copies every token's value through it.
 */
inline stlChar * ztqCmdCopyText( ztqCmdParseContext * aContext,
                                 const stlChar      * aText,
                                 stlInt32             aLength )
{
    void * sCopy = NULL;

    if( stlAllocRegionMem( aContext->mAllocator,
                           aLength + 1,
                           &sCopy,
                           aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mError = 1;
        return NULL;
    }

    stlMemmove( sCopy, aText, aLength );
    ((stlChar *)sCopy)[aLength] = '\0';

    return (stlChar *)sCopy;
}

/* An integer token's value; a text that does not convert sets the error flag. */
stlBool ztqCmdToInt64( ztqCmdParseContext * aContext, const stlChar * aText, stlInt64 * aValue );

/* The data type of a \var declaration; NULL (error flag set) when the region is full. */
ztqHostVarType * ztqMakeVarType( ztqCmdParseContext * aContext,
                                 stlInt32             aDataType,
                                 stlInt32             aPrecision,
                                 stlInt32             aScale,
                                 stlInt32             aUnit );
/* An integer type of \var, whose values keep the range of aRangeType (SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT). */
ztqHostVarType * ztqMakeIntegerVarType( ztqCmdParseContext * aContext,
                                        stlInt32             aDataType,
                                        stlInt32             aPrecision,
                                        stlInt32             aRangeType );

#endif /* _ZTQ_CMD_TREE_H_ */
