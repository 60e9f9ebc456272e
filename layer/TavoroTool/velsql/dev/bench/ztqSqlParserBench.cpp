/*
 * ztqSqlParserBench.cpp: classifying a corpus of 10,000 statements beside
 * only scanning it, so that the grammar's cost shows as a multiple of the
 * scanner's.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqSqlParser.h>

namespace
{

// Two benchmarks walk the same texts in the same order, one pulling tokens until the end token,
// the other running the whole parse. Each builds its own Corpus before the timed loop, so filling
// it is not measured. The corpus also carries the memory region and error stack that the calls
// work with. Around each statement the region is marked and then restored, so every statement
// starts from the same region state. Both report statements as items, which makes their rates
// directly comparable.
const char * const gForms[] =
{
    "SELECT a, b, c FROM t WHERE a = :x AND b > 10 ORDER BY c",
    "SELECT t.a, u.b, COUNT(*) FROM t JOIN u ON t.id = u.id WHERE t.c IN (1, 2, 3) GROUP BY t.a, u.b HAVING COUNT(*) > 1",
    "SELECT a INTO :x INDICATOR :xi FROM t WHERE b = :y",
    "SELECT CASE WHEN a > 0 THEN 'p' ELSE 'n' END, NVL(b, 0), TO_CHAR(d, 'YYYY-MM-DD') FROM t WHERE e LIKE 'x%'",
    "SELECT * FROM (SELECT a, ROW_NUMBER() OVER (PARTITION BY b ORDER BY c) rn FROM t) x WHERE rn <= 10",
    "SELECT a FROM t UNION ALL SELECT a FROM u WHERE EXISTS (SELECT 1 FROM v WHERE v.a = u.a)",
    "INSERT INTO t (a, b, c) VALUES (:a, :b, 'text')",
    "INSERT INTO t SELECT * FROM u WHERE d BETWEEN 1 AND 100",
    "UPDATE t SET a = a + 1, b = :b WHERE c = :c RETURNING a INTO :a",
    "DELETE FROM t WHERE a < SYSDATE - 30",
    "CREATE TABLE t (a INT PRIMARY KEY, b VARCHAR(100) NOT NULL, c NUMBER(10, 2) DEFAULT 0)",
    "CREATE INDEX i ON t (a, b)",
    "DROP TABLE t",
    "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS'",
    "COMMIT",
    "ROLLBACK TO SAVEPOINT s",
    "DECLARE c CURSOR FOR SELECT a FROM t WHERE b = :b",
    "FETCH NEXT FROM c INTO :a, :b",
    "CALL p(:a, 1, 'x')",
    "BEGIN IF :a > 0 THEN :b := 1; ELSE :b := 0; END IF; UPDATE t SET c = :b; END;",
};

constexpr int kCorpusSize = 10000;

// Owns the region from construction to destruction, so whatever is allocated from it must not be
// used after the corpus is gone.
class Corpus
{
public:
    Corpus()
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        STL_IGNORE( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 1024 * 1024, &mErrorStack ) );
        for( int i = 0; i < kCorpusSize; i++ )
        {
            // The forms take turns: with 20 of them, i = 23 picks index 3, and 10000 texts hold
            // each form 500 times. A form added to the table changes this mix, and with it the
            // measured times.
            mTexts.push_back( gForms[i % STL_ARRAY_SIZE( gForms )] );
        }
    }

    ~Corpus()
    {
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    std::vector<std::string> mTexts;
    stlRegionMem             mRegion;
    stlErrorStack            mErrorStack;
};

void BM_ScanCorpus( benchmark::State & aState )
{
    Corpus             sCorpus;
    ztqSqlParseContext sContext;
    ztqSqlScanner      sScanner;
    ztqSqlAllocPair    sAllocator;
    stlRegionMark      sMark;
    void             * sValue;
    stlInt32           sLocation;
    stlInt64           sTokens = 0;

    for( auto _ : aState )
    {
        for( std::string & sText : sCorpus.mTexts )
        {
            STL_IGNORE( stlMarkRegionMem( &sCorpus.mRegion, &sMark ) );
            // Context, scanner and allocator pair are reused locals, set up again for each text
            // before its first token is asked for.
            ztqSqlInitParseContext( &sContext, &sScanner, &sAllocator, sText.data(), &sCorpus.mRegion,
                                    &sCorpus.mErrorStack );
            while( ztqSqllex( &sValue, &sLocation, &sScanner ) != ZTQ_TOKEN_END )
            {
                // The end token stops the loop before this line, so it is not counted.
                sTokens++;
            }
            STL_IGNORE( stlRestoreRegionMem( &sCorpus.mRegion, &sMark, STL_FALSE ) );
        }
    }
    // Uses the count after the loop, so the compiler cannot discard it as unused.
    benchmark::DoNotOptimize( sTokens );
    aState.SetItemsProcessed( aState.iterations() * kCorpusSize );
}
BENCHMARK( BM_ScanCorpus )->Unit( benchmark::kMillisecond );

void BM_ClassifyCorpus( benchmark::State & aState )
{
    Corpus        sCorpus;
    ztqSqlTree  * sTree = NULL;
    stlRegionMark sMark;
    stlInt64      sFailures = 0;

    for( auto _ : aState )
    {
        for( std::string & sText : sCorpus.mTexts )
        {
            STL_IGNORE( stlMarkRegionMem( &sCorpus.mRegion, &sMark ) );
            // Only the status is looked at; the tree is not read before the region is restored.
            if( ztqSqlParseIt( sText.data(), &sCorpus.mRegion, &sTree, &sCorpus.mErrorStack ) != STL_SUCCESS )
            {
                sFailures++;
            }
            STL_IGNORE( stlRestoreRegionMem( &sCorpus.mRegion, &sMark, STL_FALSE ) );
        }
    }
    // A rejection does not stop the loop, but a single one in any pass marks the whole run as an
    // error.
    if( sFailures > 0 )
    {
        aState.SkipWithError( "a statement of the corpus was rejected" );
    }
    aState.SetItemsProcessed( aState.iterations() * kCorpusSize );
}
BENCHMARK( BM_ClassifyCorpus )->Unit( benchmark::kMillisecond );

}  // namespace
