/*
 * ztqSqlKeyword.cpp: the words of the SQL dialect, sorted by their bytes
 * for the binary search of the scanner.  Each has its own token code; the
 * category groups them (0 reserved, 1 PSM, 2 functions and types, 3 and 4
 * non-reserved) and is not read by the scanner.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>
#include <ztqSqlKeyword.h>

const ztqKeyWord ztqSqlKeyWordList[] =
{
#define ZTQ_SQL_KEYWORD_ROW( aWord, aCode, aCategory ) { #aWord, aCode, aCategory },
    ZTQ_SQL_KEYWORD_ROWS( ZTQ_SQL_KEYWORD_ROW )
#undef ZTQ_SQL_KEYWORD_ROW
};

const stlInt32 ztqSqlKeyWordCount = STL_ARRAY_SIZE( ztqSqlKeyWordList );

static_assert( STL_ARRAY_SIZE( ztqSqlKeyWordList ) == ZTQ_SQL_KEYWORD_COUNT );
