/*
 * ztqCommandLoopBench.cpp: gathering one command of many lines through the
 * command loop.  The time per line must not grow with the command: the
 * shapes are those whose first words stay unknown for long, a command
 * opening with a block comment, a DECLARE that reads on, a long string,
 * and a first word (CREATE, DECLARE, CONNECT) followed by many comment
 * lines, its lines shown as --import shows them.  A comment line between
 * commands is read past: the memory it takes does not grow with it.  And
 * many one-line commands: the cost of each statement imported.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <fcntl.h>

#include <ztqDef.h>
#include <ztqCommandLoop.h>

namespace
{

enum CommandShape { kLeadingComment, kDeclare, kLongString, kCreateNotes, kDeclareNotes, kConnectNotes, kConnectBlockNote };

/* Each shape: its first line, the line repeated, and the line that ends it. */
const struct { const char * mHead; const char * mLine; const char * mTail; } gShapes[] = {
    { "/* a long note ;\n", "   a line of the note ; with a ' and a \" in it\n", "*/ select 1 from t;\n" },
    { "declare c\n", "  /* a note */ x -- more\n", "cursor for select 1 from t;\n" },
    { "select 'a long text ;\n", "   a line of the text ; with a '' and -- in it\n", "' from t;\n" },
    { "create\n", "-- a note on the table ; it's kept\n", "table t (a integer);\n" },
    { "declare\n", "-- a note on the block ; it's kept\n", "  v integer;\nbegin\n  null;\nend;\n/\n" },
    /* words after the password make it no connect command: nothing tries to connect */
    { "connect\n", "-- a note on the session ; it's kept\n", "u1 lumen and more;\n" },
    { "connect /* a note\n", "   on the session ; it's kept\n", "*/ u1 lumen and more;\n" },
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

/* The process's resident memory and its peak, in KiB (a peak cleared by ClearPeakMemory). */
long MemoryKiB( const char * aField )
{
    FILE * sFile = fopen( "/proc/self/status", "r" );
    char   sLine[256];
    long   sValue = -1;

    while( ( sFile != NULL ) && ( fgets( sLine, sizeof( sLine ), sFile ) != NULL ) )
    {
        if( strncmp( sLine, aField, strlen( aField ) ) == 0 )
        {
            sValue = atol( sLine + strlen( aField ) + 1 );
        }
    }
    if( sFile != NULL )
    {
        fclose( sFile );
    }
    return sValue;
}

/* Makes the peak resident memory start again from what is resident now. */
void ClearPeakMemory()
{
    FILE * sFile = fopen( "/proc/self/clear_refs", "w" );

    if( sFile != NULL )
    {
        fputs( "5", sFile );
        fclose( sFile );
    }
}

/*
 * Runs the script aText through the command loop, unconnected, once per
 * iteration, its lines shown with aEcho; the loop's one error line per
 * command and what it shows go nowhere.
 */
void RunScript( benchmark::State & aState, const std::string & aText, bool aEcho = false )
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
        stlRegionMark sMark;

        /* the reader's block is the run's: every run starts from the same region */
        STL_IGNORE( stlMarkRegionMem( &sRegion, &sMark ) );

        STL_IGNORE( stlOpenFile( &sFile, sPath, STL_FOPEN_READ, STL_FPERM_OS_DEFAULT, &sErrorStack ) );
        STL_IGNORE( ztqInitInputReader( &sReader, &sFile, &sRegion, &sErrorStack ) );
        STL_IGNORE( ztqProcessCommandStream( &sReader, STL_FALSE, aEcho ? STL_TRUE : STL_FALSE, &sRegion,
                                             &sErrorStack ) );
        STL_IGNORE( stlCloseFile( &sFile, &sErrorStack ) );
        STL_IGNORE( stlRestoreRegionMem( &sRegion, &sMark, STL_TRUE ) );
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
    int  sLines = (int)aState.range( 1 );
    auto sShape = (CommandShape)aState.range( 0 );

    RunScript( aState, MakeCommand( sShape, sLines ), sShape >= kCreateNotes );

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

/*
 * A comment line of N MiB between two statements, in a script read in
 * blocks: the time grows with the line, the memory it holds does not
 * (the peak resident memory of the run above what was resident before).
 * Beside it the same bytes in a statement's string, which is held whole:
 * the measure sees a line that is kept.
 */
void BM_CommentLine( benchmark::State & aState )
{
    std::string sLine = std::string( (size_t)aState.range( 0 ) << 20, 'c' );
    std::string sText = ( aState.range( 1 ) == 0 ) ?
        "select 1 from t1;\n-- " + sLine + "\nselect 2 from t2;\n" :
        "select 1 from t1;\nselect '" + sLine + "' from t3;\nselect 2 from t2;\n";
    long        sBefore;

    ClearPeakMemory();
    sBefore = MemoryKiB( "VmRSS" );
    RunScript( aState, sText );
    aState.counters["PeakKiB"] = (double)( MemoryKiB( "VmHWM" ) - sBefore );
    aState.SetBytesProcessed( aState.iterations() * (int64_t)sText.size() );
}

BENCHMARK( BM_ImportStatements )->Arg( 10000 )->Unit( benchmark::kMillisecond );

BENCHMARK( BM_CommentLine )->ArgsProduct( { { 1, 4, 16 }, { 0, 1 } } )->Unit( benchmark::kMillisecond );

BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kLeadingComment }, { 1000, 4000, 16000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kDeclare }, { 1000, 4000, 16000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kLongString }, { 1000, 4000, 16000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kCreateNotes }, { 4000, 16000, 64000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kDeclareNotes }, { 4000, 16000, 64000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kConnectNotes }, { 4000, 16000, 64000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_GatherCommand )
    ->ArgsProduct( { { kConnectBlockNote }, { 4000, 16000, 64000 } } )
    ->Complexity( benchmark::oN )->Unit( benchmark::kMillisecond );

}  // namespace
