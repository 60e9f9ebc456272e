/*
 * ztqPrintDDLSpace.cpp: CREATE TABLESPACE with the first data file of every
 * member, ALTER TABLESPACE ... ADD for the further ones, COMMENT ON
 * TABLESPACE, the tablespaces of the database, and the \ddl_tablespace
 * command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

#define ZTQ_DDL_SPACE_QUERY_SIZE  4096
/* A data file's path: at most 4095 bytes read, twice that once its quotes are doubled. */
#define ZTQ_DDL_PATH_SIZE         4096
// A path of 4095 single quotes grows to 8190 bytes and still leaves room for the terminator in
// these 8192.
#define ZTQ_DDL_QUOTED_PATH_SIZE  ( 2 * ZTQ_DDL_PATH_SIZE )

/*
 * Every member's rows: read without a member suffix, so that each member's
 * X$TABLESPACE and X$DATAFILE rows come back with its CLUSTER_MEMBER_ID.
 */
#define ZTQ_DDL_SPACE_FILES_FROM                                                                \
    "FROM DEFINITION_SCHEMA.TABLESPACES SPC "                                                   \
    "JOIN FIXED_TABLE_SCHEMA.X$TABLESPACE XSPC ON XSPC.ID = SPC.TABLESPACE_ID "                 \
    "JOIN FIXED_TABLE_SCHEMA.X$DATAFILE XDF ON XDF.TABLESPACE_ID = XSPC.ID "                    \
    "AND XDF.CLUSTER_MEMBER_ID = XSPC.CLUSTER_MEMBER_ID "

/* One data file row of a tablespace. */
typedef struct ztqDdlSpaceFile
{
    // Sized like the tablespace name for doubled quotes, since both are printed between double
    // quotes.
    stlChar        mMember[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mSpace[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mMedia[ZTQ_DICT_NAME_SIZE];
    stlChar        mUsage[ZTQ_DICT_NAME_SIZE];
    // Bound for reading with half of this size only, so that the other half stays free for the
    // quotes doubled in place.
    stlChar        mPath[ZTQ_DDL_QUOTED_PATH_SIZE];
    stlInt64       mSize;
    stlChar        mOnline[ZTQ_DICT_NAME_SIZE];
    stlChar        mLogging[ZTQ_DICT_NAME_SIZE];
    stlInt64       mExtSize;
    // Slots are numbered after the nine columns of the CREATE query. ztqPrintAlterSpace selects
    // fewer columns but keeps to these slots.
    SQLLEN         mIndicators[9];
    // Counts the rows of the CREATE query: zero makes the callback open the statement and, after
    // the query, means that no file was found.
    stlInt32       mRows;
    stlBool        mTemporary;      /* the first row's usage type */
    stlBool        mAtMember;       /* the first row's member name was present */
    ztqDdlBuffer * mBuffer;
} ztqDdlSpaceFile;

// Works in place on the row just fetched, so it must run exactly once per row: a path a'b becomes
// a''b, and a second call would make it a''''b. The names are doubled for double quotes, the path
// for the single quotes of a string literal.
static void ztqDoubleSpaceFile( ztqDdlSpaceFile * aFile )
{
    stlChar * const sNames[] = { aFile->mMember, aFile->mSpace };

    ztqDoubleDdlNames( sNames, 2 );
    ztqDoubleQuotes( aFile->mPath, ZTQ_DDL_QUOTED_PATH_SIZE, '\'' );
}

// Appends one member's first data file to a single CREATE TABLESPACE. The first row writes the
// head and settles the form of the whole statement, later rows continue the list with a comma.
// With members M1 and M2 this gives one statement with two paths, AT "M1" and AT "M2". The closing
// options are added by ztqPrintCreateSpace.
static stlStatus ztqAppendCreateSpaceRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                          stlErrorStack * aErrorStack )
{
    ztqDdlSpaceFile * sFile = (ztqDdlSpaceFile *)aContext;

    (void)aStop;

    if( sFile->mRows == 0 )
    {
        // A first row that did not arrive as a plain success is refused before anything is written
        // to the buffer.
        STL_TRY_THROW( aFetchReturn == SQL_SUCCESS, RAMP_ERR_INVALID_OBJECT );
        if( stlStrcmp( sFile->mUsage, "TEMPORARY" ) == 0 )
        {
            sFile->mTemporary = STL_TRUE;
        }
        else
        {
            // Only temporary and data tablespaces can be written as a CREATE here; another usage
            // type is reported as an invalid object.
            STL_TRY_THROW( stlStrcmp( sFile->mUsage, "DATA" ) == 0, RAMP_ERR_INVALID_OBJECT );
            sFile->mTemporary = STL_FALSE;
        }
        // Without a member name there is nothing to put behind AT, so a null here drops that
        // clause from the statement.
        sFile->mAtMember = ( sFile->mIndicators[0] != SQL_NULL_DATA ) ? STL_TRUE : STL_FALSE;

        // The media and usage types are left as they are, because they are printed as keywords
        // without quotes.
        ztqDoubleSpaceFile( sFile );
        ztqDdlStart( sFile->mBuffer, NULL );
        ztqDdlAppend( sFile->mBuffer, "\nCREATE %s %s TABLESPACE \"%s\" ", sFile->mMedia, sFile->mUsage,
                      sFile->mSpace );
        // A temporary tablespace lists memory areas and a data tablespace lists files, and the
        // keyword appears once, ahead of the whole list.
        ztqDdlAppend( sFile->mBuffer, ( sFile->mTemporary == STL_TRUE ) ? "\n    MEMORY " : "\n    DATAFILE " );
    }
    else
    {
        // The fetch has filled the buffers anew, so the doubling done for the row before does not
        // cover this one.
        ztqDoubleSpaceFile( sFile );
        ztqDdlAppend( sFile->mBuffer, "\n      , " );
    }

    if( sFile->mAtMember == STL_TRUE )
    {
        ztqDdlAppend( sFile->mBuffer, "\n        '%s' \n        AT \"%s\" \n        SIZE %ld ",
                      sFile->mPath, sFile->mMember, sFile->mSize );
    }
    else
    {
        ztqDdlAppend( sFile->mBuffer, "\n        '%s' \n        SIZE %ld ", sFile->mPath, sFile->mSize );
    }
    // A temporary tablespace lies in memory and has no file that could be reused.
    if( sFile->mTemporary == STL_FALSE )
    {
        ztqDdlAppend( sFile->mBuffer, "REUSE " );
    }
    // Raised last, since the test at the top of the next call depends on it.
    sFile->mRows++;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Builds the statement in three steps: the query's callback writes the head and the file list,
// this function adds the options shared by the members, then the statement is finished.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSpace )
{
    ztqDdlSpaceFile sFile;
    ztqDictColumn   sColumns[9];
    stlChar         sQuery[ZTQ_DDL_SPACE_QUERY_SIZE];

    stlChar * const sNames[] = { sFile.mMember, sFile.mSpace };

    // The structure is not cleared as a whole, so the fields that steer the callback are set
    // before the query runs.
    sFile.mRows      = 0;
    sFile.mTemporary = STL_FALSE;
    sFile.mAtMember  = STL_FALSE;
    sFile.mBuffer    = aBuffer;
    // The member and tablespace names take positions 0 and 1, the rest follows by hand in the
    // order of the select list.
    ztqBindDdlNames( sNames, 2, sColumns, sFile.mIndicators );
    sColumns[2] = ztqDictNameColumn( sFile.mMedia, &sFile.mIndicators[2] );
    sColumns[3] = ztqDictNameColumn( sFile.mUsage, &sFile.mIndicators[3] );
    // The smaller size is passed on purpose: binding the whole buffer would leave no space for
    // doubling the quotes of a long path.
    sColumns[4] = ztqDictWholeTextColumn( sFile.mPath, ZTQ_DDL_PATH_SIZE, &sFile.mIndicators[4] );
    sColumns[5] = ztqDictBigintColumn( &sFile.mSize, &sFile.mIndicators[5] );
    sColumns[6] = ztqDictNameColumn( sFile.mOnline, &sFile.mIndicators[6] );
    sColumns[7] = ztqDictNameColumn( sFile.mLogging, &sFile.mIndicators[7] );
    sColumns[8] = ztqDictBigintColumn( &sFile.mExtSize, &sFile.mIndicators[8] );

    // DATAFILE_ID = 0 picks one file per member; those above 0 are left to ztqPrintAlterSpace, so
    // no file is printed by both. The two CASE expressions yield keywords that can be printed
    // directly, and the sort keeps the members in a fixed order.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT XSPC.CLUSTER_MEMBER_NAME, SPC.TABLESPACE_NAME, SPC.MEDIA_TYPE, SPC.USAGE_TYPE, "
                 "XDF.PATH, XDF.SIZE, "
                 "CAST( CASE WHEN XSPC.IS_ONLINE = TRUE THEN 'ONLINE' ELSE 'OFFLINE' END AS VARCHAR(8 OCTETS) ), "
                 "CAST( CASE WHEN XSPC.IS_LOGGING = TRUE THEN 'LOGGING' ELSE 'NOLOGGING' END "
                 "AS VARCHAR(16 OCTETS) ), XSPC.EXTSIZE " ZTQ_DDL_SPACE_FILES_FROM
                 "WHERE SPC.TABLESPACE_ID = %ld AND XDF.DATAFILE_ID = 0 ORDER BY XSPC.CLUSTER_MEMBER_ID", aId );

    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 9, ztqAppendCreateSpaceRow, &sFile, STL_FALSE,
                              aAllocator, aErrorStack ) == STL_SUCCESS );
    // Nothing has been started in the buffer if no row came, so the missing tablespace is reported
    // instead of finishing an empty statement.
    STL_TRY_THROW( sFile.mRows > 0, RAMP_ERR_INVALID_OBJECT );

    /* the last row's values, as every member shares them */
    if( sFile.mTemporary == STL_TRUE )
    {
        // The online state and the logging mode are left out for a temporary tablespace; only the
        // extent size is printed.
        ztqDdlAppend( aBuffer, "\n    EXTSIZE %ld ", sFile.mExtSize );
    }
    else
    {
        ztqDdlAppend( aBuffer, "\n    %s \n    %s \n    EXTSIZE %ld ", sFile.mOnline, sFile.mLogging,
                      sFile.mExtSize );
    }
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Writes a complete statement for each row, so unlike the CREATE callback it keeps no count and
// finishes the statement itself. A second file of 1048576 bytes on member M1 becomes an ALTER
// TABLESPACE with ADD DATAFILE, its path, AT "M1" and SIZE 1048576 REUSE.
static stlStatus ztqPrintAlterSpaceRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                        stlErrorStack * aErrorStack )
{
    ztqDdlSpaceFile * sFile     = (ztqDdlSpaceFile *)aContext;
    // Decided anew for each row, as each one is a statement of its own.
    stlBool           sAtMember = ( sFile->mIndicators[0] != SQL_NULL_DATA ) ? STL_TRUE : STL_FALSE;
    stlBool           sTemp     = ( stlStrcmp( sFile->mUsage, "TEMPORARY" ) == 0 ) ? STL_TRUE : STL_FALSE;

    (void)aFetchReturn;
    (void)aStop;

    ztqDoubleSpaceFile( sFile );
    ztqDdlStart( sFile->mBuffer, NULL );
    ztqDdlAppend( sFile->mBuffer, "\nALTER TABLESPACE \"%s\" ", sFile->mSpace );
    // Both formats take the path as their only argument, so a change to one must keep that in step
    // with the other.
    ztqDdlAppend( sFile->mBuffer, ( sTemp == STL_TRUE ) ? "\n    ADD MEMORY '%s' " : "\n    ADD DATAFILE '%s' ",
                  sFile->mPath );
    if( sAtMember == STL_TRUE )
    {
        ztqDdlAppend( sFile->mBuffer, "AT \"%s\" ", sFile->mMember );
    }
    // REUSE goes with data files only, as in the CREATE statement.
    ztqDdlAppend( sFile->mBuffer, ( sTemp == STL_TRUE ) ? "\n        SIZE %ld " : "\n        SIZE %ld REUSE ",
                  sFile->mSize );

    return ztqFinishPrintDDL( sFile->mBuffer, aErrorStack );
}

// Covers the files after the first of each member. There is no check for zero rows, because a
// tablespace with one file per member has nothing to add.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintAlterSpace )
{
    ztqDdlSpaceFile sFile;
    ztqDictColumn   sColumns[5];
    stlChar         sQuery[ZTQ_DDL_SPACE_QUERY_SIZE];

    stlChar * const sNames[] = { sFile.mMember, sFile.mSpace };

    // The callback reads neither the row count nor the two first-row flags, so only the buffer has
    // to be set.
    sFile.mBuffer = aBuffer;
    ztqBindDdlNames( sNames, 2, sColumns, sFile.mIndicators );
    // From here on the slot is one higher than the column, because the media type is not selected.
    // The callback needs slot 0 for the member name in any case.
    sColumns[2] = ztqDictNameColumn( sFile.mUsage, &sFile.mIndicators[3] );
    sColumns[3] = ztqDictWholeTextColumn( sFile.mPath, ZTQ_DDL_PATH_SIZE, &sFile.mIndicators[4] );
    sColumns[4] = ztqDictBigintColumn( &sFile.mSize, &sFile.mIndicators[5] );

    // Sorted by member and then by file number, so the files of one member are added in the order
    // of their numbers.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT XSPC.CLUSTER_MEMBER_NAME, SPC.TABLESPACE_NAME, SPC.USAGE_TYPE, XDF.PATH, XDF.SIZE "
                 ZTQ_DDL_SPACE_FILES_FROM
                 "WHERE SPC.TABLESPACE_ID = %ld AND XDF.DATAFILE_ID > 0 "
                 "ORDER BY XSPC.CLUSTER_MEMBER_ID, XDF.DATAFILE_ID", aId );

    return ztqRunDictQuery( sQuery, NULL, 0, sColumns, 5, ztqPrintAlterSpaceRow, &sFile, STL_FALSE,
                            aAllocator, aErrorStack );
}

// A tablespace is named without an owner, so the select list holds just the name and the comment.
// One member's dictionary row is enough here, hence @LOCAL.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentSpace )
{
    stlChar sQuery[ZTQ_DDL_SPACE_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT SPC.TABLESPACE_NAME, SPC.COMMENTS FROM DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC "
                 "WHERE SPC.TABLESPACE_ID = %ld", aId );

    return ztqPrintCommentOnGlobal( sQuery, ZTQ_DDL_COMMENT_NAMED, "TABLESPACE", aBuffer, aAllocator,
                                    aErrorStack );
}

/* A built-in tablespace exists already, but the files added to it do not. */
static const ztqDdlPassPart gZtqDdlSpacePass[] =
{
    { ztqPrintCreateSpace,  STL_TRUE },
    { ztqPrintAlterSpace,   STL_FALSE },
    { ztqPrintCommentSpace, STL_TRUE },
};

// Built-in tablespaces are not filtered out by the query, since files added to them still have to
// be printed; the second column lets the pass table drop the other two parts for them.
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSpaceDDL )
{
    return ztqPrintEachIdParts( "SELECT SPC.TABLESPACE_ID, "
                                ZTQ_DDL_BUILTIN_TEXT( "SPC" ) " "
                                "FROM DEFINITION_SCHEMA.TABLESPACES@LOCAL SPC ORDER BY SPC.TABLESPACE_ID",
                                gZtqDdlSpacePass, STL_ARRAY_SIZE( gZtqDdlSpacePass ), aBuffer, aAllocator,
                                aErrorStack );
}

/* ------------------------------------------------------------ \ddl_tablespace */

#define ZTQ_DDL_KIND_SPACE_ALL         4
// Each number from here on belongs to one row of the parts table.
#define ZTQ_DDL_KIND_SPACE_CREATE      5
#define ZTQ_DDL_KIND_SPACE_ALTER       6
#define ZTQ_DDL_KIND_SPACE_TABLE       7
#define ZTQ_DDL_KIND_SPACE_CONSTRAINT  8
#define ZTQ_DDL_KIND_SPACE_INDEX       9
#define ZTQ_DDL_KIND_SPACE_GRANT       10
#define ZTQ_DDL_KIND_SPACE_COMMENT     11

// The tablespace and its files come before the tables, constraints and indexes that are placed in
// it. The printers in the middle take a tablespace's id, not that of a table or an index.
static const ztqDdlPart gZtqDdlSpaceParts[] =
{
    { ZTQ_DDL_KIND_SPACE_CREATE,     ztqPrintCreateSpace },
    { ZTQ_DDL_KIND_SPACE_ALTER,      ztqPrintAlterSpace },
    { ZTQ_DDL_KIND_SPACE_TABLE,      ztqPrintSpaceCreateTable },
    { ZTQ_DDL_KIND_SPACE_CONSTRAINT, ztqPrintSpaceConstraint },
    { ZTQ_DDL_KIND_SPACE_INDEX,      ztqPrintSpaceCreateIndex },
    { ZTQ_DDL_KIND_SPACE_GRANT,      ztqPrintGrantSpace },
    { ZTQ_DDL_KIND_SPACE_COMMENT,    ztqPrintCommentSpace },
};

// Does the lookup and the printing in two calls of its own, where the other commands use
// ztqRunDdlCommand, because ztqGetSpaceID also returns whether the tablespace is built in.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSpaceDDL )
{
    ztqCmdDDLTree * sTree    = (ztqCmdDDLTree *)aCmdTree;
    stlInt64        sId      = 0;
    // Filled by the lookup and not consulted afterwards, so the chosen parts are the same for
    // built-in and other tablespaces.
    stlBool         sBuiltin = STL_FALSE;

    (void)aCmdStr;

    /* a built-in tablespace prints its CREATE here too */
    STL_TRY( ztqGetSpaceID( sTree->mIdentifierList, aAllocator, &sId, &sBuiltin, aErrorStack ) == STL_SUCCESS );
    // Reached only when the lookup succeeded, so the printers do not run with the initial id of 0.
    STL_TRY( ztqRunDdlParts( sTree->mDDLKind, ZTQ_DDL_KIND_SPACE_ALL, sId, gZtqDdlSpaceParts,
                             STL_ARRAY_SIZE( gZtqDdlSpaceParts ), aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
