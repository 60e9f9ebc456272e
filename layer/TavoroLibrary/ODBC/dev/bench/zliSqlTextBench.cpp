/*
 * zliSqlTextBench.cpp: the driver's reading of an ExecDirect text for its
 * parameter count, which every ExecDirect pays before anything is sent:
 * a short INSERT, a hinted and commented UPDATE, a long literal, a long
 * text of ordinary tokens, and texts full of openers that nothing closes,
 * whose time must grow with the text's length alone.
 */
#include <string>

#include <benchmark/benchmark.h>

#include <zlDef.h>
#include <zli.h>

namespace
{

std::string LongLiteral()
{
    return "INSERT INTO NOTE VALUES (?, '" + std::string( 1 << 20, 'x' ) + "')";
}

std::string LongExpression()
{
    std::string sText = "SELECT A FROM T WHERE ";

    while( sText.size() < 65536 )
    {
        sText += "COL_1 + 12.5e3 * :v1 - \"Name\" / 7 <> 'it''s' AND ";
    }
    return sText + "1 = 1";
}

/* aUnit again and again up to aLength bytes, then a marker. */
std::string Repeated( const std::string & aUnit, int64_t aLength )
{
    std::string sText = "SELECT ";

    while( (int64_t)sText.size() < aLength )
    {
        sText += aUnit;
    }
    return sText + " ?";
}

void CountMarkers( benchmark::State & aState, const std::string & aText )
{
    for( auto _ : aState )
    {
        benchmark::DoNotOptimize( zliCountMarkers( aText.c_str() ) );
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)aText.size() );
}

void BM_CountMarkersInsert( benchmark::State & aState )
{
    CountMarkers( aState, "INSERT INTO ORDERS (ID, CUSTOMER, ITEM, QTY, PRICE, AT, NOTE, FLAG) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)" );
}

void BM_CountMarkersHintedUpdate( benchmark::State & aState )
{
    CountMarkers( aState, "UPDATE /*+ INDEX(ORDERS ORDERS_PK) */ ORDERS -- the price only\n"
                          "   SET PRICE = ? /* net */, NOTE = 'a '':b'' note' // kept\n"
                          " WHERE ID = :id INDICATOR :ind AND \"Mixed Case\" = ?" );
}

void BM_CountMarkersLongLiteral( benchmark::State & aState )
{
    static const std::string sText = LongLiteral();

    CountMarkers( aState, sText );
}

void BM_CountMarkersLongExpression( benchmark::State & aState )
{
    static const std::string sText = LongExpression();

    CountMarkers( aState, sText );
}

/* The unit each case repeats: openers left open, or closed only at the far end. */
const char * const gOpeners[] = {
    "/* ",        /* block comments never closed */
    "/*+ /* ",    /* inside an open hint */
    "'' '",       /* literals, the last quote alone */
    "\" ",        /* quoted names, the last one open */
    "X'0 ",       /* hex strings of odd digits */
    ":/* ",       /* colons before open comments */
};

void BM_CountMarkersUnclosed( benchmark::State & aState )
{
    const std::string sText = Repeated( gOpeners[aState.range( 0 )], aState.range( 1 ) );

    aState.SetLabel( gOpeners[aState.range( 0 )] );
    CountMarkers( aState, sText );
}

}  // namespace

BENCHMARK( BM_CountMarkersInsert );
BENCHMARK( BM_CountMarkersHintedUpdate );
BENCHMARK( BM_CountMarkersLongLiteral )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_CountMarkersLongExpression )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_CountMarkersUnclosed )
    ->ArgsProduct( { benchmark::CreateDenseRange( 0, (int64_t)STL_ARRAY_SIZE( gOpeners ) - 1, 1 ),
                     { 64 << 10, 256 << 10, 1 << 20, 4 << 20 } } )
    ->Unit( benchmark::kMillisecond );
