/*
 * dtsCvtTableGen.cpp: writes the source of a stand-in conversion library
 * for UHC or GB18030 from the C library's iconv tables.
 *
 *   dtsCvtTableGen UHC|GB18030 OUTPUT.cpp
 *
 * A table is an array of 32-bit entries indexed by the key of a character
 * (its bytes as one big-endian number) modulo the table's modulus; an
 * entry holds the counterpart's bytes the same way, 0 for none.  Only
 * characters that convert both ways to each other are kept, so that
 * every entry maps back to its key.  Two keys on one entry fail the run.
 * The GB18030 codes of the supplementary planes (0x90308130 on) are not
 * the tables' (the layer maps them by arithmetic) and are not tried; the
 * two-byte codes that iconv maps into those planes are kept.
 */
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace
{

struct GenSet
{
    const char * mName;          /* file and symbol word */
    const char * mIconvName;
    uint32_t     mSetToUtf8Modulus;
    uint32_t     mUtf8ToSetModulus;
};

const GenSet GEN_SETS[] =
{
    { "UHC",     "UHC",     32191,  77377 },
    { "GB18030", "GB18030", 380503, 202049 },
};

/* Converts one character; false when iconv refuses it or leaves input. */
bool genConvert( iconv_t aCd, const std::string & aIn, std::string * aOut )
{
    char     sOutBuf[16];
    char   * sIn = const_cast<char *>( aIn.data() );
    size_t   sInLeft = aIn.size();
    char   * sOut = sOutBuf;
    size_t   sOutLeft = sizeof( sOutBuf );
    bool     sOk;

    iconv( aCd, NULL, NULL, NULL, NULL );
    sOk = ( iconv( aCd, &sIn, &sInLeft, &sOut, &sOutLeft ) != (size_t)-1 ) && ( sInLeft == 0 );
    if( sOk )
    {
        /* flush a pending shift state, if any */
        sOk = iconv( aCd, NULL, NULL, &sOut, &sOutLeft ) != (size_t)-1;
    }
    aOut->assign( sOutBuf, sizeof( sOutBuf ) - sOutLeft );
    return sOk && !aOut->empty();
}

/* Length of the UTF-8 character that aText starts with, 0 when not one whole character. */
size_t genUtf8Length( const std::string & aText )
{
    unsigned char sLead = (unsigned char)aText[0];
    size_t        sLength = ( sLead < 0x80 ) ? 1 : ( sLead < 0xE0 ) ? 2 : ( sLead < 0xF0 ) ? 3 : 4;

    return ( sLength == aText.size() ) ? sLength : 0;
}

uint32_t genKey( const std::string & aBytes )
{
    uint32_t sKey = 0;

    for( unsigned char sByte : aBytes )
    {
        sKey = ( sKey << 8 ) | sByte;
    }
    return sKey;
}

void genCandidates( const char * aName, std::vector<std::string> * aCodes )
{
    if( strcmp( aName, "UHC" ) == 0 )
    {
        for( int sLead = 0x81; sLead <= 0xFE; sLead++ )
        {
            for( int sTrail = 0x41; sTrail <= 0xFE; sTrail++ )
            {
                if( ( sTrail <= 0x5A ) || ( ( sTrail >= 0x61 ) && ( sTrail <= 0x7A ) ) || ( sTrail >= 0x81 ) )
                {
                    aCodes->push_back( std::string{ (char)sLead, (char)sTrail } );
                }
            }
        }
        return;
    }

    for( int sLead = 0x81; sLead <= 0xFE; sLead++ )
    {
        for( int sTrail = 0x40; sTrail <= 0xFE; sTrail++ )
        {
            if( sTrail != 0x7F )
            {
                aCodes->push_back( std::string{ (char)sLead, (char)sTrail } );
            }
        }
    }
    /* the four-byte codes of the basic plane end in 0x84 0x31 */
    for( int b0 = 0x81; b0 <= 0x84; b0++ )
    {
        for( int b1 = 0x30; b1 <= 0x39; b1++ )
        {
            for( int b2 = 0x81; b2 <= 0xFE; b2++ )
            {
                for( int b3 = 0x30; b3 <= 0x39; b3++ )
                {
                    aCodes->push_back( std::string{ (char)b0, (char)b1, (char)b2, (char)b3 } );
                }
            }
        }
    }
}

bool genPut( std::vector<uint32_t> * aTable, uint32_t aModulus, uint32_t aKey, uint32_t aValue, const char * aWhat )
{
    uint32_t & sEntry = (*aTable)[aKey % aModulus];

    if( ( sEntry != 0 ) && ( sEntry != aValue ) )
    {
        fprintf( stderr, "dtsCvtTableGen: %s: key %08X meets another key on entry %u\n",
                 aWhat, aKey, aKey % aModulus );
        return false;
    }
    sEntry = aValue;
    return true;
}

void genWriteTable( FILE * aOut, const std::string & aSymbol, const std::vector<uint32_t> & aTable )
{
    fprintf( aOut, "extern \"C\" __attribute__(( visibility( \"default\" ) ))\nconst uint32_t %s[%zu] =\n{\n",
             aSymbol.c_str(), aTable.size() );
    for( size_t i = 0; i < aTable.size(); i++ )
    {
        if( aTable[i] == 0 )
        {
            fputs( "0,", aOut );
        }
        else
        {
            fprintf( aOut, "0x%X,", aTable[i] );
        }
        if( ( i % 16 ) == 15 )
        {
            fputc( '\n', aOut );
        }
    }
    fputs( "\n};\n\n", aOut );
}

} // namespace

int main( int aArgc, char ** aArgv )
{
    const GenSet             * sSet = NULL;
    std::vector<std::string>   sCodes;
    std::string                sUtf8;
    std::string                sBack;
    iconv_t                    sToUtf8;
    iconv_t                    sFromUtf8;
    size_t                     sKept = 0;
    FILE                     * sOut;

    if( aArgc != 3 )
    {
        fprintf( stderr, "usage: dtsCvtTableGen UHC|GB18030 OUTPUT\n" );
        return 2;
    }
    for( const GenSet & sCandidate : GEN_SETS )
    {
        if( strcmp( sCandidate.mName, aArgv[1] ) == 0 )
        {
            sSet = &sCandidate;
        }
    }
    if( sSet == NULL )
    {
        fprintf( stderr, "dtsCvtTableGen: unknown set %s\n", aArgv[1] );
        return 2;
    }

    sToUtf8 = iconv_open( "UTF-8", sSet->mIconvName );
    sFromUtf8 = iconv_open( sSet->mIconvName, "UTF-8" );
    if( ( sToUtf8 == (iconv_t)-1 ) || ( sFromUtf8 == (iconv_t)-1 ) )
    {
        fprintf( stderr, "dtsCvtTableGen: iconv has no %s: %s\n", sSet->mIconvName, strerror( errno ) );
        return 1;
    }

    std::vector<uint32_t> sSetToUtf8( sSet->mSetToUtf8Modulus, 0 );
    std::vector<uint32_t> sUtf8ToSet( sSet->mUtf8ToSetModulus, 0 );

    genCandidates( sSet->mName, &sCodes );
    for( const std::string & sCode : sCodes )
    {
        if( !genConvert( sToUtf8, sCode, &sUtf8 ) || ( genUtf8Length( sUtf8 ) == 0 ) )
        {
            continue;
        }
        if( !genConvert( sFromUtf8, sUtf8, &sBack ) || ( sBack != sCode ) )
        {
            continue;   /* one-way mapping */
        }
        if( !genPut( &sSetToUtf8, sSet->mSetToUtf8Modulus, genKey( sCode ), genKey( sUtf8 ), "to UTF-8" ) ||
            !genPut( &sUtf8ToSet, sSet->mUtf8ToSetModulus, genKey( sUtf8 ), genKey( sCode ), "from UTF-8" ) )
        {
            return 1;
        }
        sKept++;
    }
    iconv_close( sToUtf8 );
    iconv_close( sFromUtf8 );

    sOut = fopen( aArgv[2], "w" );
    if( sOut == NULL )
    {
        fprintf( stderr, "dtsCvtTableGen: cannot write %s: %s\n", aArgv[2], strerror( errno ) );
        return 1;
    }
    fprintf( sOut, "/* Generated by dtsCvtTableGen from iconv's %s: %zu characters. */\n#include <cstdint>\n\n",
             sSet->mIconvName, sKept );
    genWriteTable( sOut, std::string( "DTS_UTF8_" ) + sSet->mName + "_HASH", sUtf8ToSet );
    genWriteTable( sOut, std::string( "DTS_" ) + sSet->mName + "_UTF8_HASH", sSetToUtf8 );
    if( fclose( sOut ) != 0 )
    {
        fprintf( stderr, "dtsCvtTableGen: cannot write %s\n", aArgv[2] );
        return 1;
    }
    return 0;
}
