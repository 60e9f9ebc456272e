/*
 * ztqPrintDDLProfile.cpp: CREATE (or, for a built-in one, ALTER) PROFILE
 * with its password parameters, COMMENT ON PROFILE, the profiles of the
 * database, and the \ddl_profile command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Bounds both queries that this file formats with stlSnprintf; a longer select list must still fit
// here once the id is filled in.
#define ZTQ_DDL_PROFILE_QUERY_SIZE  2048

/* The parameter rows of one profile, gathered into one statement. */
typedef struct ztqDdlProfileRows
{
    // Sized for a name whose quotes have been doubled in place; the other two names are compared
    // or printed as read and need no such room.
    stlChar        mProfile[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mBuiltin[ZTQ_DICT_NAME_SIZE];
    stlChar        mParameter[ZTQ_DICT_NAME_SIZE];
    stlChar      * mValue;          /* DDLSIZE bytes of the region */
    SQLLEN         mIndicators[4];
    // Rows appended so far. Zero tells the row callback to open the statement, and zero after the
    // query tells the printer that nothing matched.
    stlInt32       mRows;
    ztqDdlBuffer * mBuffer;
} ztqDdlProfileRows;

// Runs for a fetched row of ztqPrintCreateProfile. The first row writes the head of the statement
// and each row adds one parameter line, so two rows for a profile P give one CREATE PROFILE "P"
// LIMIT with two lines under it. The statement is left open, because only the printer knows when
// the rows have ended.
static stlStatus ztqAppendProfileRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                      stlErrorStack * aErrorStack )
{
    ztqDdlProfileRows * sRows = (ztqDdlProfileRows *)aContext;

    (void)aStop;

    // The value is the one long column here, so a fetch that is not a plain success is judged by
    // its indicator. A failure leaves before anything of this row is appended.
    if( aFetchReturn != SQL_SUCCESS )
    {
        STL_TRY( ztqDdlLongTextCut( sRows->mIndicators[3], aErrorStack ) == STL_SUCCESS );
    }

    if( sRows->mRows == 0 )
    {
        // Doubled on the first row only, as later rows do not print the profile name. It has to
        // come before the append: a"b must read a""b inside the quotes.
        ztqDoubleQuotes( sRows->mProfile, ZTQ_DICT_QUOTED_NAME_SIZE, '"' );
        ztqDdlStart( sRows->mBuffer, NULL );
        // A built-in profile is already there when the script runs, so its limits are altered
        // instead of created.
        ztqDdlAppend( sRows->mBuffer,
                      ( stlStrcmp( sRows->mBuiltin, "YES" ) == 0 ) ? "\nALTER PROFILE \"%s\" LIMIT "
                                                                  : "\nCREATE PROFILE \"%s\" LIMIT ",
                      sRows->mProfile );
    }
    ztqDdlAppend( sRows->mBuffer, "\n    %s   %s ", sRows->mParameter, sRows->mValue );
    sRows->mRows++;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Joins the profile with its parameters, one row for each, and lets the callback gather them into
// a single statement.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateProfile )
{
    stlRegionMarkGuard sMark( aAllocator, STL_FALSE );
    ztqDdlProfileRows  sRows;
    ztqDictColumn      sColumns[4];
    stlChar            sQuery[ZTQ_DDL_PROFILE_QUERY_SIZE];
    void             * sAddr = NULL;

    // The size is a run-time setting, so the value buffer comes from the region and not from the
    // stack.
    STL_TRY( stlAllocRegionMem( aAllocator, gZtqDdlSize, &sAddr, aErrorStack ) == STL_SUCCESS );
    sRows.mValue  = (stlChar *)sAddr;
    // Has to be zero before the query runs, or the callback would skip the head of the statement.
    sRows.mRows   = 0;
    sRows.mBuffer = aBuffer;
    // The columns follow the select list by position. The indicator slots use the same numbers,
    // and the callback reads slot 3 as that of the value.
    sColumns[0] = ztqDictNameColumn( sRows.mProfile, &sRows.mIndicators[0] );
    sColumns[1] = ztqDictNameColumn( sRows.mBuiltin, &sRows.mIndicators[1] );
    sColumns[2] = ztqDictNameColumn( sRows.mParameter, &sRows.mIndicators[2] );
    sColumns[3] = ztqDictTextColumn( sRows.mValue, gZtqDdlSize, &sRows.mIndicators[3] );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT PRF.PROFILE_NAME, "
                 ZTQ_DDL_BUILTIN_TEXT( "PRF" ) ", "
                 "PRM.PARAMETER_NAME, PRM.PARAMETER_STRING "
                 "FROM DEFINITION_SCHEMA.PROFILES@LOCAL PRF "
                 "JOIN DEFINITION_SCHEMA.PROFILE_PASSWORD_PARAMETER@LOCAL PRM ON PRM.PROFILE_ID = PRF.PROFILE_ID "
                 "WHERE PRF.PROFILE_ID = %ld ORDER BY PRM.PARAMETER_ID", aId );

    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 4, ztqAppendProfileRow, &sRows, STL_FALSE,
                              aAllocator, aErrorStack ) == STL_SUCCESS );
    // With an inner join, a profile without parameter rows ends here just like an unknown id.
    STL_TRY_THROW( sRows.mRows > 0, RAMP_ERR_INVALID_OBJECT );

    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_INVALID_OBJECT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// A profile has no owner in its select list: ZTQ_DDL_COMMENT_NAMED goes with the two columns name
// and comment, in that order.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentProfile )
{
    stlChar sQuery[ZTQ_DDL_PROFILE_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT PRF.PROFILE_NAME, PRF.COMMENTS FROM DEFINITION_SCHEMA.PROFILES@LOCAL PRF "
                 "WHERE PRF.PROFILE_ID = %ld", aId );

    return ztqPrintCommentOnGlobal( sQuery, ZTQ_DDL_COMMENT_NAMED, "PROFILE", aBuffer, aAllocator, aErrorStack );
}

/* A built-in profile's comment is the server's own. */
static const ztqDdlPassPart gZtqDdlProfilePass[] =
{
    { ztqPrintCreateProfile,  STL_FALSE },
    { ztqPrintCommentProfile, STL_TRUE },
};

// The second selected column says whether the profile is built in, which decides if the parts
// marked STL_TRUE in the pass table are left out.
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllProfileDDL )
{
    return ztqPrintEachIdParts( "SELECT PRF.PROFILE_ID, "
                                ZTQ_DDL_BUILTIN_TEXT( "PRF" ) " "
                                "FROM DEFINITION_SCHEMA.PROFILES@LOCAL PRF ORDER BY PRF.PROFILE_ID",
                                gZtqDdlProfilePass, STL_ARRAY_SIZE( gZtqDdlProfilePass ), aBuffer, aAllocator,
                                aErrorStack );
}

/* ------------------------------------------------------------ \ddl_profile */

#define ZTQ_DDL_KIND_PROFILE_ALL      12
// The numbers from here on select one part each, while ZTQ_DDL_KIND_PROFILE_ALL has no row in the
// parts table and is handed to ztqRunDdlCommand separately.
#define ZTQ_DDL_KIND_PROFILE_CREATE   13
#define ZTQ_DDL_KIND_PROFILE_COMMENT  14

static const ztqDdlPart gZtqDdlProfileParts[] =
{
    { ZTQ_DDL_KIND_PROFILE_CREATE,  ztqPrintCreateProfile },
    { ZTQ_DDL_KIND_PROFILE_COMMENT, ztqPrintCommentProfile },
};

// Resolves the profile through ztqGetProfileID and prints the parts that the parsed command asks
// for.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProfileDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetProfileID, ZTQ_DDL_KIND_PROFILE_ALL, gZtqDdlProfileParts,
                             STL_ARRAY_SIZE( gZtqDdlProfileParts ), aAllocator, aErrorStack );
}
