/*
 * ztqPrintDDLAuth.cpp: CREATE USER, ALTER USER ... PROFILE and ... SCHEMA
 * PATH, COMMENT ON AUTHORIZATION, the users of the database, and the
 * \ddl_auth command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

// Turns the dictionary rows of an authorization into the SQL that recreates it. The \ddl_auth
// command resolves a name to an id, refuses requests that need a user when the name is not one,
// and runs the printers of gZtqDdlAuthParts that match the requested kind. The two section
// functions run the same printers over ids selected by a query instead. A printer queries by id,
// doubles the quotes in the fetched names, appends clauses to the buffer it is handed and finishes
// it, which checks the size and prints. That buffer is reused from one statement to the next, so a
// statement has to be finished before another is started.
#define ZTQ_DDL_AUTH_QUERY_SIZE  2048

/* Room for the password setting, as long as a name may be. */
#define ZTQ_DDL_PASSWORD_SIZE    ZTQ_DICT_NAME_SIZE

/*
 * The password CREATE USER is printed with. A plain word (a letter, then
 * letters, digits and underscores) is written as it is; anything else is
 * written as a delimited identifier, its quotes doubled (*aQuoted), so that
 * whatever the setting holds stays one token of the statement.
 */
static stlStatus ztqGetDdlPassword( stlChar * aPassword, stlBool * aQuoted, stlErrorStack * aErrorStack )
{
    stlBool  sFound = STL_FALSE;
    stlInt32 i;

    // At most ZTQ_DDL_PASSWORD_SIZE bytes are read, but aPassword must have room for
    // ZTQ_DICT_QUOTED_NAME_SIZE, because the quotes are later doubled in place.
    if( stlGetEnv( aPassword, ZTQ_DDL_PASSWORD_SIZE, ZTQ_DDL_PASSWORD_ENV, &sFound, aErrorStack ) != STL_SUCCESS )
    {
        /* a cut password would be printed as another one: refuse it, saying why */
        STL_TRY( stlGetLastErrorCode( aErrorStack ) == STL_ERRCODE_TRUNCATION );
        // The truncation error is taken off the stack so that the error pushed under
        // RAMP_ERR_TOO_LONG, which names the setting and its limit, stands in its place. Failures
        // other than truncation leave through STL_TRY with their own error kept.
        STL_IGNORE( stlPopError( aErrorStack ) );
        STL_THROW( RAMP_ERR_TOO_LONG );
    }
    if( ( sFound == STL_FALSE ) || ( aPassword[0] == '\0' ) )
    {
        // An unset variable and an empty one both end here. The default then passes through the
        // same word test as a password from the environment.
        stlStrncpy( aPassword, ZTQ_DDL_PASSWORD_DEFAULT, ZTQ_DDL_PASSWORD_SIZE );
    }

    *aQuoted = ( stlIsAsciiLetter( (stlUInt8)aPassword[0] ) == STL_TRUE ) ? STL_FALSE : STL_TRUE;
    // Starts at 1 because the first character has the stricter rule of being a letter, and stops
    // at the first character that forces quotes. So ab_1 stays plain, 1ab is quoted for its first
    // character, and a"b is quoted and becomes a""b.
    for( i = 1; ( aPassword[i] != '\0' ) && ( *aQuoted == STL_FALSE ); i++ )
    {
        if( ( stlIsAsciiAlnum( (stlUInt8)aPassword[i] ) == STL_FALSE ) && ( aPassword[i] != '_' ) )
        {
            *aQuoted = STL_TRUE;
        }
    }
    if( *aQuoted == STL_TRUE )
    {
        ztqDoubleQuotes( aPassword, ZTQ_DICT_QUOTED_NAME_SIZE, '"' );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_TOO_LONG )
    {
        // The limit shown is one less than the buffer size, since the terminator takes a byte.
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_DDL_PASSWORD_TOO_LONG, NULL, aErrorStack,
                      ZTQ_DDL_PASSWORD_ENV, ZTQ_DDL_PASSWORD_SIZE - 1 );
    }
    STL_FINISH;

    return STL_FAILURE;
}

// Prints CREATE USER and, when the user has a profile, a second statement that assigns it. The
// password is read before the query runs, so an overlong setting fails with nothing printed.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateUser )
{
    stlChar       sUser[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sDataSpace[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sTempSpace[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sProfile[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sPassword[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlBool       sQuoted = STL_FALSE;
    SQLLEN        sIndicators[4];
    ztqDictColumn sColumns[4];
    stlChar       sQuery[ZTQ_DDL_AUTH_QUERY_SIZE];

    // The order here is the order of the select list and of sIndicators: 1 is the data tablespace,
    // 2 the temporary one, 3 the profile. A column added to the query has to be added at the same
    // place here.
    stlChar * const sNames[] = { sUser, sDataSpace, sTempSpace, sProfile };

    STL_TRY( ztqGetDdlPassword( sPassword, &sQuoted, aErrorStack ) == STL_SUCCESS );
    ztqBindDdlNames( sNames, 4, sColumns, sIndicators );

    // Tablespaces and profile come from scalar subqueries, so a missing one gives NULL and only
    // drops its clause. USERS is joined instead: an id without a row there yields no row, and
    // ztqFetchDdlRow reports an invalid object.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, "
                 "( SELECT DSPC.TABLESPACE_NAME FROM DEFINITION_SCHEMA.TABLESPACES@LOCAL DSPC "
                 "WHERE DSPC.TABLESPACE_ID = USR.DEFAULT_DATA_TABLESPACE_ID ), "
                 "( SELECT TSPC.TABLESPACE_NAME FROM DEFINITION_SCHEMA.TABLESPACES@LOCAL TSPC "
                 "WHERE TSPC.TABLESPACE_ID = USR.DEFAULT_TEMP_TABLESPACE_ID ), "
                 "( SELECT PRF.PROFILE_NAME FROM DEFINITION_SCHEMA.PROFILES@LOCAL PRF "
                 "WHERE PRF.PROFILE_ID = USR.PROFILE_ID ) "
                 "FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH "
                 "JOIN DEFINITION_SCHEMA.USERS@LOCAL USR ON USR.AUTH_ID = AUTH.AUTH_ID "
                 "WHERE AUTH.AUTH_ID = %ld", aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 4, aAllocator, aErrorStack ) == STL_SUCCESS );

    // The password is not in sNames, since ztqGetDdlPassword has already doubled its quotes when
    // it needs any; doing it again would change the password.
    ztqDoubleDdlNames( sNames, 4 );

    ztqDdlStart( aBuffer, NULL );
    ztqDdlAppend( aBuffer, "\nCREATE USER \"%s\" ", sUser );
    if( sQuoted == STL_TRUE )
    {
        ztqDdlAppend( aBuffer, "\n    IDENTIFIED BY \"%s\" ", sPassword );
    }
    else
    {
        ztqDdlAppend( aBuffer, "\n    IDENTIFIED BY %s ", sPassword );
    }
    if( sIndicators[1] != SQL_NULL_DATA )
    {
        ztqDdlAppend( aBuffer, "\n    DEFAULT TABLESPACE \"%s\" ", sDataSpace );
    }
    if( sIndicators[2] != SQL_NULL_DATA )
    {
        ztqDdlAppend( aBuffer, "\n    TEMPORARY TABLESPACE \"%s\" ", sTempSpace );
    }
    ztqDdlAppend( aBuffer, "\n    WITHOUT SCHEMA " );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    if( sIndicators[3] != SQL_NULL_DATA )
    {
        /* no authorization line: it runs under the SYS of the CREATE USER before it */
        aBuffer->mLength  = 0;
        // ztqDdlAppend writes at mLength, so both the length and the text are reset; otherwise the
        // ALTER USER would be added behind the CREATE USER already printed.
        aBuffer->mText[0] = '\0';
        ztqDdlAppend( aBuffer, "\nALTER USER \"%s\" PROFILE \"%s\" ", sUser, sProfile );
        STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Selects the name and then the comment, the column order ztqPrintCommentOnGlobal binds for
// ZTQ_DDL_COMMENT_NAMED. A NULL comment prints nothing and counts as success.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentAuth )
{
    stlChar sQuery[ZTQ_DDL_AUTH_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, AUTH.COMMENTS FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH "
                 "WHERE AUTH.AUTH_ID = %ld", aId );

    return ztqPrintCommentOnGlobal( sQuery, ZTQ_DDL_COMMENT_NAMED, "AUTHORIZATION", aBuffer, aAllocator,
                                    aErrorStack );
}

/* The rows of one schema path, gathered into one statement. */
typedef struct ztqDdlSchemaPath
{
    stlChar        mUser[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar        mSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN         mIndicators[2];
    // Rows taken so far. Zero tells the row function to open the statement, and tells the printer
    // after the query that there is nothing to close.
    stlInt32       mRows;
    ztqDdlBuffer * mBuffer;
} ztqDdlSchemaPath;

// Called for each row of the path query, with the names in the buffers of aContext. It leaves the
// statement open; the closing parenthesis is added by ztqPrintAlterUserSchemaPath once the rows
// are through.
static stlStatus ztqAppendSchemaPathRow( void * aContext, SQLRETURN aFetchReturn, stlBool * aStop,
                                         stlErrorStack * aErrorStack )
{
    ztqDdlSchemaPath * sPath = (ztqDdlSchemaPath *)aContext;

    stlChar * const sNames[] = { sPath->mUser, sPath->mSchema };

    (void)aFetchReturn;
    (void)aStop;
    (void)aErrorStack;

    ztqDoubleDdlNames( sNames, 2 );

    // Only the first row writes the user and the opening parenthesis, later ones put a comma in
    // front. Rows A and B for user U give ALTER USER "U" SCHEMA PATH ( "A" , "B" before the close.
    if( sPath->mRows == 0 )
    {
        ztqDdlStart( sPath->mBuffer, NULL );
        ztqDdlAppend( sPath->mBuffer, "\nALTER USER \"%s\" \n    SCHEMA PATH \n    ( ", sPath->mUser );
        ztqDdlAppend( sPath->mBuffer, "\n        \"%s\" ", sPath->mSchema );
    }
    else
    {
        ztqDdlAppend( sPath->mBuffer, "\n      , \"%s\" ", sPath->mSchema );
    }
    sPath->mRows++;

    return STL_SUCCESS;
}

ZTQ_DECLARE_DDL_PRINTER( ztqPrintAlterUserSchemaPath )
{
    ztqDdlSchemaPath sPath;
    ztqDictColumn    sColumns[2];
    stlChar          sQuery[ZTQ_DDL_AUTH_QUERY_SIZE];

    stlChar * const sNames[] = { sPath.mUser, sPath.mSchema };

    sPath.mRows   = 0;
    sPath.mBuffer = aBuffer;
    ztqBindDdlNames( sNames, 2, sColumns, sPath.mIndicators );

    // The search order of the path is carried only by the order of the rows, so the ORDER BY is
    // part of the result's meaning.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME "
                 "FROM DEFINITION_SCHEMA.USER_SCHEMA_PATH@LOCAL USP "
                 "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = USP.AUTH_ID "
                 "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = USP.SCHEMA_ID "
                 "WHERE USP.AUTH_ID = %ld ORDER BY USP.SEARCH_ORDER", aId );

    STL_TRY( ztqRunDictQuery( sQuery, NULL, 0, sColumns, 2, ztqAppendSchemaPathRow, &sPath, STL_FALSE,
                              aAllocator, aErrorStack ) == STL_SUCCESS );

    // An authorization without a path is no error: nothing was started, so nothing is finished,
    // and a run over several kinds or ids goes on.
    if( sPath.mRows > 0 )
    {
        ztqDdlAppend( aBuffer, "\n    ) " );
        STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// COMMENT ON AUTHORIZATION names the user, so it is listed behind the CREATE USER that makes it.
static const ztqDdlPassPart gZtqDdlUserPass[] =
{
    { ztqPrintCreateUser,  STL_TRUE },
    { ztqPrintCommentAuth, STL_TRUE },
};

ZTQ_DECLARE_DDL_SECTION( ztqPrintAllUserDDL )
{
    return ztqPrintEachIdParts( "SELECT AUTH.AUTH_ID, "
                                ZTQ_DDL_BUILTIN_TEXT( "AUTH" ) " "
                                "FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH "
                                "WHERE AUTH.IS_BUILTIN = FALSE AND AUTH.AUTHORIZATION_TYPE = 'USER' "
                                "ORDER BY AUTH.AUTH_ID",
                                gZtqDdlUserPass, STL_ARRAY_SIZE( gZtqDdlUserPass ), aBuffer, aAllocator,
                                aErrorStack );
}

// Unlike ztqPrintAllUserDDL this leaves out the IS_BUILTIN test and takes PUBLIC too, so the paths
// of authorizations that get no CREATE USER are printed as well.
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllUserSchemaPathDDL )
{
    return ztqPrintEachId( "SELECT AUTH.AUTH_ID FROM DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH "
                           "WHERE AUTH.AUTHORIZATION_TYPE IN ( 'USER', 'PUBLIC' ) ORDER BY AUTH.AUTH_ID",
                           ztqPrintAlterUserSchemaPath, aBuffer, aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_auth */

#define ZTQ_DDL_KIND_AUTH_ALL          15
// These numbers are compared with mDDLKind of the parsed command and must agree with it. A kind
// that matches no row of gZtqDdlAuthParts prints nothing and still succeeds.
#define ZTQ_DDL_KIND_AUTH_CREATE       16
#define ZTQ_DDL_KIND_AUTH_SCHEMA       17
#define ZTQ_DDL_KIND_AUTH_SCHEMA_PATH  18
#define ZTQ_DDL_KIND_AUTH_TABLE        19
#define ZTQ_DDL_KIND_AUTH_CONSTRAINT   20
#define ZTQ_DDL_KIND_AUTH_INDEX        21
#define ZTQ_DDL_KIND_AUTH_VIEW         22
#define ZTQ_DDL_KIND_AUTH_SEQUENCE     23
#define ZTQ_DDL_KIND_AUTH_SYNONYM      24
#define ZTQ_DDL_KIND_AUTH_PROCEDURE    25
#define ZTQ_DDL_KIND_AUTH_COMMENT      26

// For "all" the rows run from top to bottom, so the order follows dependency: the user before its
// schemas, schemas before the path that names them, tables before their constraints and indexes.
static const ztqDdlPart gZtqDdlAuthParts[] =
{
    { ZTQ_DDL_KIND_AUTH_CREATE,      ztqPrintCreateUser },
    { ZTQ_DDL_KIND_AUTH_SCHEMA,      ztqPrintOwnerCreateSchema },
    { ZTQ_DDL_KIND_AUTH_SCHEMA_PATH, ztqPrintAlterUserSchemaPath },
    { ZTQ_DDL_KIND_AUTH_TABLE,       ztqPrintOwnerCreateTable },
    { ZTQ_DDL_KIND_AUTH_CONSTRAINT,  ztqPrintOwnerConstraint },
    { ZTQ_DDL_KIND_AUTH_INDEX,       ztqPrintOwnerCreateIndex },
    { ZTQ_DDL_KIND_AUTH_VIEW,        ztqPrintOwnerCreateView },
    { ZTQ_DDL_KIND_AUTH_SEQUENCE,    ztqPrintOwnerCreateSequence },
    { ZTQ_DDL_KIND_AUTH_SYNONYM,     ztqPrintOwnerCreateSynonym },
    { ZTQ_DDL_KIND_AUTH_PROCEDURE,   ztqPrintOwnerCreateProcedure },
    { ZTQ_DDL_KIND_AUTH_COMMENT,     ztqPrintCommentAuth },
};

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintAuthDDL )
{
    ztqCmdDDLTree * sTree   = (ztqCmdDDLTree *)aCmdTree;
    stlInt64        sId     = 0;
    stlBool         sIsUser = STL_FALSE;

    (void)aCmdStr;

    // sIsUser is needed besides the id, which is why this command does its own lookup and calls
    // ztqRunDdlParts directly rather than going through ztqRunDdlCommand.
    STL_TRY( ztqGetAuthID( sTree->mIdentifierList, aAllocator, &sId, &sIsUser, aErrorStack ) == STL_SUCCESS );

    /* only a user has a CREATE USER, and "all" begins with it */
    STL_TRY_THROW( ( sIsUser == STL_TRUE ) ||
                   ( ( sTree->mDDLKind != ZTQ_DDL_KIND_AUTH_ALL ) && ( sTree->mDDLKind != ZTQ_DDL_KIND_AUTH_CREATE ) ),
                   RAMP_ERR_NOT_USER );

    STL_TRY( ztqRunDdlParts( sTree->mDDLKind, ZTQ_DDL_KIND_AUTH_ALL, sId, gZtqDdlAuthParts,
                             STL_ARRAY_SIZE( gZtqDdlAuthParts ), aAllocator, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_USER )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_OBJECT_ID, NULL, aErrorStack );
    }
    STL_FINISH;

    return STL_FAILURE;
}
