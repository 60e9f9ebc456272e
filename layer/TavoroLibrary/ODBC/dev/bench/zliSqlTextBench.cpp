/*
 * zliSqlTextBench.cpp: the driver's reading of an ExecDirect text for its
 * parameter count, which every ExecDirect pays before anything is sent:
 * a short INSERT, a hinted and commented UPDATE, a long literal, and a
 * long text of ordinary tokens.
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

}  // namespace

BENCHMARK( BM_CountMarkersInsert );
BENCHMARK( BM_CountMarkersHintedUpdate );
BENCHMARK( BM_CountMarkersLongLiteral )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_CountMarkersLongExpression )->Unit( benchmark::kMicrosecond );
