/*
 * ztqCommandLoopBench.cpp: gathering one command of many lines through the
 * command loop.  The time per line must not grow with the command: the
 * shapes are those whose first words stay unknown for long, a command
 * opening with a block comment, a DECLARE that reads on, a long string.
 * And many one-line commands: the cost of each statement imported.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <fcntl.h>

#include <ztqDef.h>
#include <ztqCommandLoop.h>

namespace
{

enum CommandShape { kLeadingComment, kDeclare, kLongString };

/* Each shape: its first line, the line repeated, and the line that ends it. */
const struct { const char * mHead; const char * mLine; const char * mTail; } gShapes[] = {
    { "/* a long note ;\n", "   a line of the note ; with a ' and a \" in it\n", "*/ select 1 from t;\n" },
    { "declare c\n", "  /* a note */ x -- more\n", "cursor for select 1 from t;\n" },
    { "select 'a long text ;\n", "   a line of the text ; with a '' and -- in it\n", "' from t;\n" },
};

std::string MakeCommand( CommandShape aShape, int aLines )
{
    std::string sText = gShapes[aShape].mHead;

    for( int i = 0; i < aLines; i++ )
    {
        sText += gShapes[aShape].mLine;
    }
    return sText + gShapes[aShape].mTail;
}

/*
 * Runs the script aText through the command loop, unconnected, once per
 * iteration; the loop's one error line per command goes nowhere.
 */
void RunScript( benchmark::State & aState, const std::string & aText )
{
    stlErrorStack sErrorStack;
    stlRegionMem  sRegion;
    char          sPath[] = "/tmp/ztqCommandLoopBenchXXXXXX";
    int           sFd = mkstemp( sPath );

    STL_INIT_ERROR_STACK( &sErrorStack );
    if( ( sFd < 0 ) || ( write( sFd, aText.data(), aText.size() ) != (ssize_t)aText.size() ) ||
        ( stlCreateRegionAllocator( &sRegion, 1024 * 1024, 1024 * 1024, &sErrorStack ) != STL_SUCCESS ) )
    {
        aState.SkipWithError( "the script could not be made" );
        return;
    }
    close( sFd );

    fflush( stdout );
    int sStdout = dup( 1 );
    int sNull   = open( "/dev/null", O_WRONLY );
    dup2( sNull, 1 );

    for( auto _ : aState )
    {
        stlFile       sFile;
        stlLineReader sReader;

        STL_IGNORE( stlOpenFile( &sFile, sPath, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, &sErrorStack ) );
        STL_IGNORE( ztqInitInputReader( &sReader, &sFile, &sRegion, &sErrorStack ) );
        STL_IGNORE( ztqProcessCommandStream( &sReader, STL_FALSE, STL_FALSE, &sRegion, &sErrorStack ) );
        STL_IGNORE( stlCloseFile( &sFile, &sErrorStack ) );
        STL_INIT_ERROR_STACK( &sErrorStack );
    }

    fflush( stdout );
    dup2( sStdout, 1 );
    close( sStdout );
    close( sNull );
    unlink( sPath );
    STL_IGNORE( stlDestroyRegionAllocator( &sRegion ) );
}

void BM_GatherCommand( benchmark::State & aState )
{
    int sLines = (int)aState.range( 1 );

    RunScript( aState, MakeCommand( (CommandShape)aState.range( 0 ), sLines ) );

    aState.SetComplexityN( sLines );
    aState.SetItemsProcessed( aState.iterations() * sLines );
}

/*
 * An import of one-line INSERTs without a connection: per statement the
 * loop reads the line, finds where the command ends and classifies it,
 * then the runner refuses it with its one error line.
 */
void BM_ImportStatements( benchmark::State & aState )
{
    int         sStatements = (int)aState.range( 0 );
    std::string sText;

    for( int i = 0; i < sStatements; i++ )
    {
        sText += "INSERT INTO IMPORTED VALUES (7, 'imported row', 0.125);\n";
    }
    RunScript( aState, sText );

    aState.SetItemsProcessed( aState.iterations() * sStatements );
}

BENCHMARK( BM_ImportStatements )->Arg( 10000 )->Unit( benchmark::kMillisecond );

BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kLeadingComment }, { 1000, 4000, 16000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kDeclare }, { 1000, 4000, 16000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kLongString }, { 1000, 4000, 16000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );

}  // namespace
