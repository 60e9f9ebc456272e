/*
 * dtlCharacterSetTest.cpp: character set names, the client's set, length,
 * validation, display width and counting per set (against Python's codecs
 * and Unicode data), length units and GMT offsets.
 */
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <wchar.h>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

/* Sets an environment variable for one scope and puts the old value back. */
class EnvGuard
{
public:
    // The old value is read before the variable changes, since afterwards it could not be put
    // back. A NULL value removes the variable, while an empty string leaves it set but empty; the
    // client set test depends on that difference.
    EnvGuard( const char * aName, const char * aValue ) : mName( aName )
    {
        const char * sOld = getenv( aName );

        // Whether the variable existed is kept apart from its text: an empty old value and an
        // absent one would both leave mOldValue empty, and the destructor must tell them apart.
        mHadValue = ( sOld != NULL );
        if( mHadValue )
        {
            // Copied into a string because the storage getenv points to may change once setenv or
            // unsetenv runs.
            mOldValue = sOld;
        }
        if( aValue == NULL )
        {
            unsetenv( aName );
        }
        else
        {
            setenv( aName, aValue, 1 );
        }
    }
    // Guards of one variable can nest: destruction in reverse order lets the inner one bring back
    // the outer one's value, as with LC_ALL going from C.UTF-8 back to C.
    ~EnvGuard()
    {
        if( mHadValue )
        {
            setenv( mName.c_str(), mOldValue.c_str(), 1 );
        }
        else
        {
            unsetenv( mName.c_str() );
        }
    }

private:
    std::string mName;
    std::string mOldValue;
    bool        mHadValue;
};

/*
 * Names
 */
struct NameCase
{
    const char        * mName;
    dtlCharacterSetID   mSet;    /* DTL_CHARACTERSET_MAX: 12129 */
};

const NameCase NAME_CASES[] =
{
    { "utf-8", DTL_UTF8 }, { "Utf8", DTL_UTF8 }, { "cp65001", DTL_UTF8 },
    { "EUC-KR", DTL_UHC }, { "ibm-euckr", DTL_UHC }, { "5601", DTL_UHC }, { "Cp949", DTL_UHC },
    { "gbk", DTL_GB18030 }, { "EUC-CN", DTL_GB18030 }, { "CP54936", DTL_GB18030 },
    { "ANSI_X3.4-1968", DTL_SQL_ASCII }, { "iso-8859-1", DTL_SQL_ASCII }, { "CP1252", DTL_SQL_ASCII },
    { "646", DTL_SQL_ASCII },
    { "ko_KR.euckr", DTL_CHARACTERSET_MAX },     /* only whole names match */
    { "", DTL_CHARACTERSET_MAX },
    { "UTF-16", DTL_CHARACTERSET_MAX },
    { "LATIN1", DTL_CHARACTERSET_MAX },
};

// Three passes check the lookup: hand-picked names, then the rows of the library's own map, then
// the display name of each set, which has to lead back to the identifier that indexes it. The last
// pass keeps gDtlCharacterSetString and gDtlCharacterSet in agreement.
TEST( CharacterSetTest, NamesAndAliasesMatchWholeWithoutRegardToCase )
{
    for( const NameCase & sCase : NAME_CASES )
    {
        // 99 is not a set, so the refused names can show that a failed lookup leaves the caller's
        // variable alone.
        dtlCharacterSetID sSet = 99;
        Errors            sErrors;

        SCOPED_TRACE( sCase.mName );
        if( sCase.mSet == DTL_CHARACTERSET_MAX )
        {
            EXPECT_EQ( dtlGetCharacterSet( sCase.mName, &sSet, &sErrors ), STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), 12129 );
            EXPECT_EQ( sErrors.Message(), "invalid character set identifier" );
            EXPECT_EQ( sSet, 99u );
        }
        else
        {
            ASSERT_EQ( dtlGetCharacterSet( sCase.mName, &sSet, &sErrors ), STL_SUCCESS );
            EXPECT_EQ( sSet, sCase.mSet );
            // A NULL output is accepted, which lets the lookup serve as a plain check of a name.
            EXPECT_EQ( dtlGetCharacterSet( sCase.mName, NULL, &sErrors ), STL_SUCCESS );
        }
    }

    /* 33 names, each giving its set, then the end row */
    stlInt32 sRows = 0;
    stlInt32 sPerSet[DTL_CHARACTERSET_MAX] = { 0 };
    // The map carries no length; a NULL name ends it. When the loop stops, sRows is therefore the
    // index of the end row, which is read below.
    for( const dtlCharacterSetMap * sRow = gDtlCharacterSet; sRow->mName != NULL; sRow++ )
    {
        dtlCharacterSetID sSet;
        Errors            sErrors;

        ASSERT_EQ( dtlGetCharacterSet( sRow->mName, &sSet, &sErrors ), STL_SUCCESS );
        // The lookup goes by name and gives one answer, so a name listed twice under different
        // sets fails at one of its rows.
        EXPECT_EQ( sSet, sRow->mCharacterSet ) << sRow->mName;
        sPerSet[sSet]++;
        sRows++;
    }
    EXPECT_EQ( sRows, 33 );
    EXPECT_EQ( sPerSet[DTL_SQL_ASCII], 11 );
    EXPECT_EQ( sPerSet[DTL_UTF8], 3 );
    EXPECT_EQ( sPerSet[DTL_UHC], 9 );
    EXPECT_EQ( sPerSet[DTL_GB18030], 10 );
    EXPECT_EQ( gDtlCharacterSet[sRows].mCharacterSet, (dtlCharacterSetID)DTL_CHARACTERSET_MAX );

    for( dtlCharacterSetID sSet = 0; sSet < DTL_CHARACTERSET_MAX; sSet++ )
    {
        dtlCharacterSetID sFound;
        Errors            sErrors;

        ASSERT_EQ( dtlGetCharacterSet( gDtlCharacterSetString[sSet], &sFound, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( sFound, sSet );
    }
}

/*
 * The locale's codeset is looked up once per process: each locale is asked
 * in a child of its own, which answers by its exit status (255: failed).
 */
static int SystemCharacterSetInChild()
{
    int   sStatus = 0;
    pid_t sPid = fork();

    // fork copies the environment, so the guards active in the caller decide what the child sees.
    if( sPid == 0 )
    {
        dtlCharacterSetID sSet;
        Errors            sErrors;

        // _exit skips the exit handlers and the buffered output inherited from the parent, which
        // would otherwise run or be printed twice. An exit status carries eight bits, enough for
        // the small set identifiers and distinct from 255.
        _exit( ( dtlGetSystemCharacterset( &sSet, &sErrors ) == STL_SUCCESS ) ? (int)sSet : 255 );
    }
    EXPECT_EQ( waitpid( sPid, &sStatus, 0 ), sPid );
    return WIFEXITED( sStatus ) ? WEXITSTATUS( sStatus ) : -1;
}

// Direct calls are made while the variable holds a value. The cases with the variable unset go
// through a child, because an answer taken from the locale in this process could be reused for the
// next locale.
TEST( CharacterSetTest, ClientSetComesFromTheVariableElseTheLocale )
{
    // setlocale with NULL only asks. The answer is copied since a later setlocale call may
    // overwrite the returned storage, and it is needed again on the last line of the test.
    std::string       sSavedLocale = setlocale( LC_CTYPE, NULL );
    // LC_ALL outranks LC_CTYPE and LANG, so this one variable settles the locale whatever the
    // environment of the test run holds.
    EnvGuard          sLcAll( "LC_ALL", "C" );
    dtlCharacterSetID sSet;
    Errors            sErrors;

    {
        EnvGuard sNls( "VELLUMBASE_NLS_CHARACTERSET", "euc-kr" );
        ASSERT_EQ( dtlGetSystemCharacterset( &sSet, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( sSet, (dtlCharacterSetID)DTL_UHC );
    }
    {
        /* unset under the C locale: its codeset ANSI_X3.4-1968 */
        EnvGuard sNls( "VELLUMBASE_NLS_CHARACTERSET", NULL );
        EXPECT_EQ( SystemCharacterSetInChild(), (int)DTL_SQL_ASCII );
    }
    {
        EnvGuard sNls( "VELLUMBASE_NLS_CHARACTERSET", NULL );
        EnvGuard sUtf8( "LC_ALL", "C.UTF-8" );
        EXPECT_EQ( SystemCharacterSetInChild(), (int)DTL_UTF8 );
    }
    {
        /* an empty value is a name like any other */
        EnvGuard sNls( "VELLUMBASE_NLS_CHARACTERSET", "" );
        // Starts at a real set so that the change to DTL_CHARACTERSET_MAX is seen.
        // dtlGetCharacterSet behaves differently on failure: it leaves the output as it was.
        sSet = DTL_UTF8;
        EXPECT_EQ( dtlGetSystemCharacterset( &sSet, &sErrors ), STL_FAILURE );
        EXPECT_EQ( sErrors.Code(), 12129 );
        EXPECT_EQ( sSet, (dtlCharacterSetID)DTL_CHARACTERSET_MAX );
    }
    {
        /* 127 characters fit the buffer, 128 do not */
        EnvGuard sNls( "VELLUMBASE_NLS_CHARACTERSET", std::string( 127, 'x' ).c_str() );
        // 12129 shows that the 127 characters got as far as the name lookup and were refused there
        // as an unknown name; with the ending NUL they take 128 bytes.
        EXPECT_EQ( dtlGetSystemCharacterset( &sSet, &sErrors ), STL_FAILURE );
        EXPECT_EQ( sErrors.Code(), 12129 );
    }
    {
        EnvGuard sNls( "VELLUMBASE_NLS_CHARACTERSET", std::string( 128, 'x' ).c_str() );
        sSet = DTL_UTF8;
        EXPECT_EQ( dtlGetSystemCharacterset( &sSet, &sErrors ), STL_FAILURE );
        // A code of its own separates a value too long to take from a name that is not known.
        EXPECT_EQ( sErrors.Code(), 11027 );
        EXPECT_EQ( sSet, (dtlCharacterSetID)DTL_CHARACTERSET_MAX );
    }

    // The guards restore environment variables, not the locale of the process, so that is put back
    // by hand.
    setlocale( LC_CTYPE, sSavedLocale.c_str() );
}

/*
 * One character: length and validation
 */
struct VerifyCase
{
    dtlCharacterSetID mSet;
    std::string       mBytes;
    stlInt8           mLength;    /* 0: invalid (12121) */
};

// The refused UTF-8 rows sit just outside the legal ranges. E0 9F 80 would give U+07C0, which fits
// two bytes; ED A0 80 gives U+D800, the first surrogate; F4 90 80 80 gives U+110000. GB18030 codes
// above the basic plane count on from 90 30 81 30: E3 32 9A 35 lies 83 * 12600 + 2 * 1260 + 25 *
// 10 + 5 = 1048575 codes later, and 0x10000 + 1048575 is U+10FFFF, so a last byte of 36 is already
// too far.
const VerifyCase VERIFY_CASES[] =
{
    { DTL_UTF8, "\xC3\xA9", 2 },
    { DTL_UTF8, "a", 1 },
    { DTL_UTF8, "\xF0\x9F\x98\x80", 4 },
    { DTL_UTF8, "\xC0\x80", 0 },             /* overlong */
    { DTL_UTF8, "\xED\xA0\x80", 0 },         /* surrogate */
    { DTL_UTF8, "\xE4\xB8", 0 },             /* cut */
    { DTL_UTF8, "\xF4\x90\x80\x80", 0 },     /* above U+10FFFF */
    { DTL_UTF8, "\x80", 0 },
    { DTL_UTF8, "\xE0\x9F\x80", 0 },
    { DTL_UHC, "\xB0\xA1", 2 },
    { DTL_UHC, "\xB0\x30", 0 },
    { DTL_UHC, "\x80", 0 },
    { DTL_UHC, "\xFF", 0 },
    { DTL_UHC, "\xB0", 0 },                  /* cut */
    { DTL_UHC, "A", 1 },
    { DTL_GB18030, "\x81\x30\x81\x30", 4 },
    { DTL_GB18030, "\x81\x40", 2 },
    { DTL_GB18030, "\x81\x7F", 0 },
    { DTL_GB18030, "\x80\x40", 0 },
    { DTL_GB18030, "\x81\x30\x81", 0 },      /* cut: nothing past the end is read */
    { DTL_GB18030, "\x90\x30\x81\x30", 4 },  /* U+10000 */
    { DTL_GB18030, "\xE3\x32\x9A\x35", 4 },  /* U+10FFFF, the last code */
    { DTL_GB18030, "\xE3\x32\x9A\x36", 0 },  /* past the last */
    { DTL_GB18030, "\xFE\x39\xFE\x39", 0 },
    { DTL_SQL_ASCII, "\xFF", 1 },
};

// The validator is told how many bytes are left and has to decide within them. A cut character is
// refused here, unlike in dtlGetMbstrlenWithLen, which counts it as one character.
TEST( CharacterSetTest, OneCharacterIsValidatedWithinTheBytesLeft )
{
    for( const VerifyCase & sCase : VERIFY_CASES )
    {
        stlInt8 sLength = -1;
        Errors  sErrors;
        /* a copy of exactly the bytes given, so reading past them is caught */
        std::vector<char> sBytes( sCase.mBytes.begin(), sCase.mBytes.end() );

        stlStatus sStatus = dtlMbStrVerify( sCase.mSet, sBytes.data(), sBytes.size(), &sLength, &sErrors );
        if( sCase.mLength > 0 )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sCase.mSet << " " << sCase.mBytes;
            EXPECT_EQ( sLength, sCase.mLength );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mSet << " " << sCase.mBytes;
            EXPECT_EQ( sErrors.Code(), 12121 );
            EXPECT_EQ( sLength, -1 );
        }
    }
}

/*
 * UTF-8 validation against Python's strict decoder: every lead byte from
 * 0x80 with every second byte and trail bytes below, inside and above the
 * continuation range.  The oracle's answer is the length of the shortest
 * prefix that decodes to exactly one character.
 */
TEST( CharacterSetTest, Utf8ValidationAgreesWithPython )
{
    // 0x41 is not a continuation byte, while 0x80 and 0xBF are the lowest and highest ones. The
    // Python script holds the same bytes in the same order, as the answers are matched by
    // position.
    static const stlUInt8 sTrails[] = { 0x41, 0x80, 0xBF };
    // The answer is one digit per sequence: 0 when no prefix decodes, otherwise the length found.
    // Prefixes start at two bytes because a byte of 0x80 or more cannot stand alone. C3 A9 41 41
    // gives 2, since its first two bytes already form one character.
    std::string           sOracle = RunPython(
        "import sys\n"
        "S=(0x41,0x80,0xBF)\n"
        "out=[]\n"
        "for b0 in range(0x80,0x100):\n"
        "  for b1 in range(256):\n"
        "    for b2 in S:\n"
        "      for b3 in S:\n"
        "        b=bytes((b0,b1,b2,b3)); r=0\n"
        "        for n in (2,3,4):\n"
        "          try:\n"
        "            if len(b[:n].decode('utf-8'))==1: r=n; break\n"
        "          except UnicodeDecodeError: pass\n"
        "        out.append(str(r))\n"
        "sys.stdout.write(''.join(out))\n" );
    size_t                sIndex = 0;
    stlInt32              sMismatches = 0;

    // 128 lead bytes, 256 second bytes and 3 * 3 trail pairs make 294912 digits. Another size
    // would let the index below run off the text or pair a digit with the wrong bytes.
    ASSERT_EQ( sOracle.size(), 128u * 256u * 9u ) << "python3 did not answer";
    for( stlInt32 b0 = 0x80; b0 < 0x100; b0++ )
    {
        for( stlInt32 b1 = 0; b1 < 0x100; b1++ )
        {
            for( stlUInt8 b2 : sTrails )
            {
                for( stlUInt8 b3 : sTrails )
                {
                    const char sBytes[4] = { (char)b0, (char)b1, (char)b2, (char)b3 };
                    stlInt8    sLength = 0;
                    Errors     sErrors;

                    if( dtlMbStrVerify( DTL_UTF8, sBytes, 4, &sLength, &sErrors ) != STL_SUCCESS )
                    {
                        sLength = 0;
                    }
                    if( sLength != sOracle[sIndex] - '0' )
                    {
                        // The counter runs on after ten reports, so a broken rule gives a short
                        // log and still the full total at the end.
                        if( sMismatches++ < 10 )
                        {
                            ADD_FAILURE() << std::hex << b0 << " " << b1 << " " << (int)b2 << " " << (int)b3
                                          << ": ours " << (int)sLength << ", python " << sOracle[sIndex];
                        }
                    }
                    // Advances once per sequence, matched or not, to stay in step with the order
                    // of Python's loops.
                    sIndex++;
                }
            }
        }
    }
    EXPECT_EQ( sMismatches, 0 );
}

/*
 * UHC and GB18030 validation check structure only, so every code Python's
 * codec decodes must be valid with its length, and every code we refuse
 * must be one it refuses too.  GB18030 is tried on all two-byte codes and
 * all four-byte codes with the first byte 0x81..0x84 or 0x90..0x91.
 */
TEST( CharacterSetTest, DoubleByteValidationAcceptsEveryCodePythonDecodes )
{
    struct Sweep
    {
        dtlCharacterSetID mSet;
        const char      * mCodec;
    };
    const Sweep sSweeps[] = { { DTL_UHC, "cp949" }, { DTL_GB18030, "gb18030" } };

    for( const Sweep & sSweep : sSweeps )
    {
        // Answers 1 when the bytes decode to exactly one character; two bytes that decode to two
        // characters give 0. The first 128 * 256 = 32768 answers are two-byte codes. For GB18030,
        // 6 * 10 * 126 * 10 = 75600 four-byte codes follow, which makes 108368.
        std::string sOracle = RunPython( std::string(
            "import sys\n"
            "codec='" ) + sSweep.mCodec + "'\n"
            "def one(b):\n"
            "  try: return '1' if len(b.decode(codec))==1 else '0'\n"
            "  except UnicodeDecodeError: return '0'\n"
            "out=[one(bytes((a,b))) for a in range(0x80,0x100) for b in range(256)]\n"
            "if codec=='gb18030':\n"
            "  out+=[one(bytes((a,b,c,d))) for a in (0x81,0x82,0x83,0x84,0x90,0x91) for b in range(0x30,0x3a)"
            " for c in range(0x81,0xff) for d in range(0x30,0x3a)]\n"
            "sys.stdout.write(''.join(out))\n" );
        // Filled in the same loop order as the script, since answer i belongs to code i.
        std::vector<std::string> sCodes;
        stlInt32                 sAcceptedUnmapped = 0;

        for( stlInt32 a = 0x80; a < 0x100; a++ )
        {
            for( stlInt32 b = 0; b < 0x100; b++ )
            {
                sCodes.push_back( std::string{ (char)a, (char)b } );
            }
        }
        if( sSweep.mSet == DTL_GB18030 )
        {
            for( stlInt32 a : { 0x81, 0x82, 0x83, 0x84, 0x90, 0x91 } )
                for( stlInt32 b = 0x30; b < 0x3A; b++ )
                    for( stlInt32 c = 0x81; c < 0xFF; c++ )
                        for( stlInt32 d = 0x30; d < 0x3A; d++ )
                            sCodes.push_back( std::string{ (char)a, (char)b, (char)c, (char)d } );
        }

        SCOPED_TRACE( sSweep.mCodec );
        ASSERT_EQ( sOracle.size(), sCodes.size() ) << "python3 did not answer";
        for( size_t i = 0; i < sCodes.size(); i++ )
        {
            stlInt8 sLength = 0;
            Errors  sErrors;
            bool    sValid = dtlMbStrVerify( sSweep.mSet, sCodes[i].data(), sCodes[i].size(), &sLength,
                                             &sErrors ) == STL_SUCCESS;

            if( sOracle[i] == '1' )
            {
                ASSERT_TRUE( sValid ) << sCodes[i];
                ASSERT_EQ( sLength, (stlInt8)sCodes[i].size() );
            }
            else if( sValid && ( sLength == (stlInt8)sCodes[i].size() ) )
            {
                sAcceptedUnmapped++;     /* well formed, but no character in the codec */
            }
        }
        // Goes into the test report as information. No limit is set on it, because a check of
        // structure has no table of assigned codes to look in.
        RecordProperty( std::string( sSweep.mCodec ) + "_wellformed_unmapped", sAcceptedUnmapped );
    }
}

// Sets the tolerant functions beside the strict dtlMbStrVerify: counting takes a character cut at
// the end of the text, and dtlGetMbLength gives a length for UHC bytes the validator refuses. The
// expected values fix these differences, so making one function as strict as another breaks this
// test.
TEST( CharacterSetTest, LengthsCountsAndLimits )
{
    dtlFuncVector sVector = MakeVector();
    Session       sSession;
    stlInt64      sCount = -1;
    stlInt8       sLength = -1;
    Errors        sErrors;

    EXPECT_EQ( dtlGetMbMaxLength( DTL_SQL_ASCII ), 1 );
    EXPECT_EQ( dtlGetMbMaxLength( DTL_UTF8 ), 4 );
    EXPECT_EQ( dtlGetMbMaxLength( DTL_UHC ), 2 );
    EXPECT_EQ( dtlGetMbMaxLength( DTL_GB18030 ), 4 );
    // An identifier outside the sets gets a length of 1, as this function has no error output to
    // report it through.
    EXPECT_EQ( dtlGetMbMaxLength( 7 ), 1 );
    EXPECT_STREQ( gDtlCharacterSetString[DTL_GB18030], "GB18030" );

    /* a three-byte character cut after two bytes counts once */
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_UTF8, "a\xC3\xA9\xE4\xB8", 5, &sCount, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    // 0x80 cannot start a UTF-8 character, so this is a bad byte and not a cut one, and the count
    // fails.
    EXPECT_EQ( dtlGetMbstrlenWithLen( DTL_UTF8, "a\x80", 2, &sCount, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
    // 0x80 counts as a character by itself, B0 A1 as one and a as one. The literal is split
    // because a hexadecimal escape takes in as many digits as follow, and a is such a digit.
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_UHC, "\x80\xB0\xA1" "a", 4, &sCount, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_GB18030, "a\x81\x30\x81\x30\x81", 6, &sCount, &sVector, &sSession,
                                      &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    EXPECT_EQ( dtlGetMbstrlenWithLen( DTL_GB18030, "\x81\x7F", 2, &sCount, &sVector, &sSession, &sErrors ),
               STL_FAILURE );
    // E3 32 can still become a legal code such as E3 32 9A 35, so the cut pair counts and the
    // total is 3.
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_GB18030, "a\xE3\x32\x9A\x35\xE3\x32", 7, &sCount, &sVector, &sSession,
                                      &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    EXPECT_EQ( dtlGetMbstrlenWithLen( DTL_GB18030, "a\xE3\x32\x9A\x36", 5, &sCount, &sVector, &sSession, &sErrors ),
               STL_FAILURE );
    // Cut as well, yet refused: the last legal code starts with E3, so no further bytes could
    // complete E4 30.
    EXPECT_EQ( dtlGetMbstrlenWithLen( DTL_GB18030, "a\xE4\x30", 3, &sCount, &sVector, &sSession, &sErrors ),
               STL_FAILURE );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_SQL_ASCII, "\xFF\xFE", 2, &sCount, &sVector, &sSession, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sCount, 2 );
    ASSERT_EQ( dtlGetMbstrlenWithLen( DTL_UTF8, "abc", 0, &sCount, &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sCount, 0 );

    // dtlGetMbLength is given no byte count, so the text's NUL is what stops it from reading on.
    ASSERT_EQ( dtlGetMbLength( DTL_GB18030, "\x81\x30\x81\x30", &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 4 );
    EXPECT_EQ( dtlGetMbLength( DTL_GB18030, "\x80", &sLength, &sErrors ), STL_FAILURE );
    EXPECT_EQ( dtlGetMbLength( DTL_GB18030, "\x81\x30", &sLength, &sErrors ), STL_FAILURE );   /* ends at NUL */
    ASSERT_EQ( dtlGetMbLength( DTL_GB18030, "\xE3\x32\x9A\x35", &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 4 );
    EXPECT_EQ( dtlGetMbLength( DTL_GB18030, "\xE3\x32\x9A\x36", &sLength, &sErrors ), STL_FAILURE );
    EXPECT_EQ( dtlGetMbLength( DTL_UTF8, "\xBF", &sLength, &sErrors ), STL_FAILURE );
    // In UHC the length of FF and of 80 is 1, though dtlMbStrVerify refuses both bytes. A length
    // from this function is therefore no proof that the character is valid.
    ASSERT_EQ( dtlGetMbLength( DTL_UHC, "\xFF", &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 1 );
    ASSERT_EQ( dtlGetMbLength( DTL_UHC, "\x80", &sLength, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sLength, 1 );

    EXPECT_EQ( dtlCheckCharacterSet( DTL_GB18030, &sErrors ), STL_SUCCESS );
    // 4 equals DTL_CHARACTERSET_MAX, the first number past the sets. The code here is 12121,
    // whereas counting with an unknown set below gives the message that goes with 12129 elsewhere.
    EXPECT_EQ( dtlCheckCharacterSet( 4, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
    EXPECT_EQ( dtlGetMbstrlenWithLen( 9, "a", 1, &sCount, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "invalid character set identifier" );
}

/* Counts of random texts of each set against the lengths Python decodes. */
TEST( CharacterSetTest, CharacterCountsAgreeWithPython )
{
    // The pools start at U+0001 and leave out surrogates, so the texts hold no NUL and can be
    // encoded. The fixed seed makes a failure repeatable. Each line carries the codec, the bytes
    // in hexadecimal and the character count; hexadecimal keeps tabs and newlines inside a text
    // from breaking the line format.
    std::string sOutput = RunPython(
        "import random\n"
        "random.seed(7)\n"
        "pools={}\n"
        "pools['utf-8']=[chr(c) for c in list(range(1,0x80))+list(range(0x80,0x800,7))+"
        "list(range(0x800,0xd800,13))+list(range(0x10000,0x10ffff,997))]\n"
        "for codec in ('cp949','gb18030'):\n"
        "  p=[chr(c) for c in range(1,0x80)]\n"
        "  for c in range(0x80,0x30000,3):\n"
        "    if 0xd800<=c<0xe000: continue\n"
        "    try: chr(c).encode(codec); p.append(chr(c))\n"
        "    except UnicodeEncodeError: pass\n"
        "  pools[codec]=p\n"
        "for codec,pool in pools.items():\n"
        "  for n in range(40):\n"
        "    s=''.join(random.choice(pool) for i in range(random.randint(0,60)))\n"
        "    print(codec+'\\t'+s.encode(codec).hex()+'\\t'+str(len(s)))\n" );
    std::vector<std::vector<std::string>> sRows = SplitLines( sOutput );
    dtlFuncVector sVector = MakeVector();
    Session       sSession;

    ASSERT_GE( sRows.size(), 120u ) << "python3 did not answer";
    for( const std::vector<std::string> & sRow : sRows )
    {
        // A codec name that is neither of the first two is taken for GB18030, so a codec added to
        // the script needs its own branch.
        dtlCharacterSetID sSet = ( sRow[0] == "utf-8" ) ? DTL_UTF8 : ( sRow[0] == "cp949" ) ? DTL_UHC : DTL_GB18030;
        std::string       sText = FromHex( sRow[1] );
        stlInt64          sCount = -1;
        Errors            sErrors;

        ASSERT_EQ( dtlGetMbstrlenWithLen( sSet, sText.data(), sText.size(), &sCount, &sVector, &sSession,
                                          &sErrors ), STL_SUCCESS ) << sRow[1];
        EXPECT_EQ( sCount, std::stoll( sRow[2] ) ) << sRow[0] << " " << sRow[1];
    }
}

/*
 * Display widths
 */
struct WidthCase
{
    dtlCharacterSetID mSet;
    std::string       mBytes;
    stlInt32          mWidth;
};

// UTF-8 is judged by code point: EA B0 80 is U+AC00 and takes 2 columns, C3 A9 is U+00E9 and takes
// 1. In the UHC and GB18030 rows the characters above ASCII take 2, even the lone UHC byte 80,
// whose length dtlGetMbLength gives as 1.
const WidthCase WIDTH_CASES[] =
{
    { DTL_UTF8, "A", 1 },
    { DTL_UTF8, "\xC3\xA9", 1 },                 /* U+00E9 */
    { DTL_UTF8, "\xEA\xB0\x80", 2 },             /* U+AC00 */
    { DTL_UTF8, "\xE3\x80\xBF", 1 },             /* U+303F */
    { DTL_UTF8, "\xE3\x80\x8A", 2 },             /* U+300A, a wide bracket */
    { DTL_UTF8, "\xE3\x80\x81", 2 },             /* U+3001 */
    { DTL_UTF8, "\xCC\x81", 1 },                 /* U+0301, a combining mark */
    { DTL_UTF8, "\xF0\xA0\x80\x80", 2 },         /* U+20000 */
    { DTL_UTF8, "\x01", 1 },
    { DTL_UTF8, "\x80", 1 },                     /* not a lead byte */
    { DTL_UTF8, "\xEA", 1 },                     /* cut at its NUL */
    { DTL_UTF8, "\xEF\xBD\x9F", 2 },             /* U+FF5F */
    { DTL_UTF8, "\xEF\xBD\xA0", 2 },             /* U+FF60, the last full-width form */
    { DTL_UTF8, "\xEF\xBD\xA1", 1 },             /* U+FF61, a half-width form */
    { DTL_UTF8, "\xF0\x9F\x98\x80", 2 },         /* U+1F600, an emoji */
    { DTL_UTF8, "\xE2\x8C\x9A", 2 },             /* U+231A, an emoji of the basic plane */
    { DTL_UTF8, "\xE2\x8C\x9C", 1 },             /* U+231C, a narrow symbol beside it */
    { DTL_UTF8, "\xF0\xB1\x8D\x8A", 2 },         /* U+3134A, plane 3 */
    { DTL_UHC, "\xB0\xA1", 2 },
    { DTL_UHC, "\x80", 2 },
    { DTL_UHC, "a", 1 },
    { DTL_GB18030, "\x81\x30\x81\x30", 2 },
    { DTL_GB18030, "a", 1 },
    { DTL_SQL_ASCII, "\xEA\xB0\x80", 1 },
};

TEST( CharacterSetTest, DisplayWidthOfOneCharacter )
{
    for( const WidthCase & sCase : WIDTH_CASES )
    {
        // The function returns the width itself and has no error output, so malformed UTF-8 gets 1
        // instead of a failure. c_str supplies the NUL at which a cut character ends.
        EXPECT_EQ( dtlGetMbDisplayLength( sCase.mSet, sCase.mBytes.c_str() ), sCase.mWidth )
            << sCase.mSet << " " << sCase.mBytes;
    }
    EXPECT_EQ( dtlGetMbDisplayLength( 11, "\xEA\xB0\x80" ), 1 );
}

struct WidthWithLenCase
{
    dtlCharacterSetID mSet;
    // The row with a zero byte inside gives its length to the constructor; a plain literal would
    // end at that byte and the case would be lost.
    std::string       mBytes;
    stlInt64          mLength;
    stlInt32          mWidth;     /* -1: 12121 */
};

// A width is the sum over the characters walked. a, U+AC00 and z give 1 + 2 + 1 = 4; cut to three
// bytes, a and the broken character give 1 + 1 = 2. In GB18030 a cut character counts 2, so a 81
// 30 gives 3. E3 33 is refused because the last code begins with E3 32.
const WidthWithLenCase WIDTH_WITH_LEN_CASES[] =
{
    { DTL_UTF8, std::string( "ab\0cd", 5 ), 5, 2 },                   /* the walk stops at NUL */
    { DTL_UTF8, "a\xEA\xB0\x80z", 5, 4 },
    { DTL_UTF8, "a\xEA\xB0\x80z", 3, 2 },                             /* the cut character counts 1 */
    { DTL_UTF8, "a\xBF", 2, -1 },
    { DTL_UTF8, "abc", 0, 0 },
    { DTL_UTF8, "abc", -4, 0 },
    { DTL_UHC, "\xB0\xA1" "a\x80", 4, 5 },
    { DTL_GB18030, "\x81\x30\x81\x30" "a\xB0\xA1", 7, 5 },
    { DTL_GB18030, "a\x81\x30", 3, 3 },                               /* cut at the end */
    { DTL_GB18030, "a\xE3\x32\x9A", 4, 3 },                           /* cut before the last code */
    { DTL_GB18030, "a\xE3\x33", 3, -1 },                              /* cut, but no code begins so */
    { DTL_GB18030, "\x81\x7F", 2, -1 },
    { DTL_SQL_ASCII, "\xB0\xA1", 2, 2 },
};

TEST( CharacterSetTest, DisplayWidthOfATextWalksToItsLengthOrNul )
{
    for( const WidthWithLenCase & sCase : WIDTH_WITH_LEN_CASES )
    {
        /* exactly the bytes given, so reading past them is caught */
        std::vector<char> sBytes( sCase.mBytes.begin(), sCase.mBytes.end() );
        // -7 is no width a walk could give, so a failed call can show that it wrote nothing.
        stlInt32          sWidth = -7;
        Errors            sErrors;

        SCOPED_TRACE( sCase.mBytes );
        if( sCase.mWidth < 0 )
        {
            EXPECT_EQ( dtlGetMbDisplayLengthWithLen( sCase.mSet, sBytes.data(), sCase.mLength, &sWidth, &sErrors ),
                       STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), 12121 );
            EXPECT_EQ( sWidth, -7 );
        }
        else
        {
            ASSERT_EQ( dtlGetMbDisplayLengthWithLen( sCase.mSet, sBytes.data(), sCase.mLength, &sWidth, &sErrors ),
                       STL_SUCCESS );
            EXPECT_EQ( sWidth, sCase.mWidth );
        }
    }

    stlInt32 sWidth;
    Errors   sErrors;
    // The set is checked here and refused with 12129, while dtlGetMbDisplayLength gives 1 for an
    // unknown set.
    EXPECT_EQ( dtlGetMbDisplayLengthWithLen( 4, "a", 1, &sWidth, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12129 );
}

/*
 * UTF-8 widths against Unicode's East Asian Width (Python's unicodedata),
 * wide meaning W or F.  Every assigned code point must agree but where
 * the C library counts a character wide that the property does not.
 */
struct WidthDeparture
{
    stlUInt32    mFirst;
    stlUInt32    mLast;
    stlInt32     mWidth;     /* the rule's width there */
    const char * mWhy;
};

// An entry permits a difference, it does not demand one: a code point that agrees with the
// property is passed before this table is looked at. Unicode data that calls one of these ranges
// wide therefore still passes.
const WidthDeparture WIDTH_DEPARTURES[] =
{
    { 0x3248, 0x324F, 2, "circled numbers of ambiguous width inside the CJK range, wide in the C library" },
    { 0x4DC0, 0x4DFF, 2, "hexagram symbols inside the CJK range, wide in the C library" },
};

// Python sends runs of equal width in place of a line per code point, and the test expands them
// again. Unassigned code points and surrogates break a run, so they are not checked.
TEST( CharacterSetTest, Utf8WidthFollowsEastAsianWidthExceptWhereTheRuleDeparts )
{
    /* runs of assigned code points of one width: first, last, width */
    std::string sOutput = RunPython(
        "import unicodedata as u\n"
        "run=None\n"
        "def flush():\n"
        "  if run: print('%d\\t%d\\t%d' % run)\n"
        "for c in range(0x110000):\n"
        "  if 0xd800<=c<0xe000 or u.category(chr(c))=='Cn':\n"
        "    flush(); run=None; continue\n"
        "  w=2 if u.east_asian_width(chr(c)) in ('W','F') else 1\n"
        "  if run and run[2]==w and run[1]==c-1: run=(run[0],c,w)\n"
        "  else: flush(); run=(c,c,w)\n"
        "flush()\n" );
    std::vector<std::vector<std::string>> sRuns = SplitLines( sOutput );
    stlInt64 sChecked = 0;
    stlInt64 sDeparted = 0;
    stlInt32 sFailures = 0;

    ASSERT_GT( sRuns.size(), 500u ) << "python3 did not answer";
    for( const std::vector<std::string> & sRun : sRuns )
    {
        stlUInt32 sFirst = std::stoul( sRun[0] );
        stlUInt32 sLast = std::stoul( sRun[1] );
        stlInt32  sOracle = std::stoi( sRun[2] );

        for( stlUInt32 sUcs = sFirst; sUcs <= sLast; sUcs++ )
        {
            std::string            sBytes = Utf8Of( sUcs );
            stlInt32               sWidth = dtlGetMbDisplayLength( DTL_UTF8, sBytes.c_str() );
            const WidthDeparture * sDeparture = NULL;

            sChecked++;
            if( sWidth == sOracle )
            {
                continue;
            }
            for( const WidthDeparture & sCandidate : WIDTH_DEPARTURES )
            {
                if( ( sUcs >= sCandidate.mFirst ) && ( sUcs <= sCandidate.mLast ) )
                {
                    sDeparture = &sCandidate;
                }
            }
            // Lying in a listed range is not enough; the width must also be the listed one, so
            // another wrong value there still counts as a failure.
            if( ( sDeparture != NULL ) && ( sDeparture->mWidth == sWidth ) )
            {
                sDeparted++;
            }
            else if( sFailures++ < 10 )
            {
                ADD_FAILURE() << "U+" << std::hex << sUcs << ": width " << sWidth << ", East Asian Width "
                              << sOracle;
            }
        }
    }
    EXPECT_EQ( sFailures, 0 );
    EXPECT_GT( sChecked, 100000 );
    RecordProperty( "departures", (int)sDeparted );
}

/*
 * UTF-8 widths against the C library's wcwidth in C.UTF-8 over every code
 * point it gives a width of 1 or 2 (it gives 0 to combining marks and -1 to
 * controls and unassigned code points, which the rule counts 1).
 */
TEST( CharacterSetTest, Utf8WidthFollowsTheCLibrary )
{
    // wcwidth answers according to the LC_CTYPE of the current locale, so a UTF-8 locale is needed
    // for characters above ASCII.
    locale_t sLocale = newlocale( LC_CTYPE_MASK, "C.UTF-8", (locale_t)0 );
    ASSERT_NE( sLocale, (locale_t)0 ) << "no C.UTF-8 locale";
    // uselocale changes the calling thread only, so the process locale stays as it was. The handle
    // it returns is needed to go back.
    locale_t sPrevious = uselocale( sLocale );
    stlInt32 sFailures = 0;

    for( stlUInt32 sUcs = 0x20; sUcs <= 0x10FFFF; sUcs++ )
    {
        if( ( sUcs >= 0xD800 ) && ( sUcs <= 0xDFFF ) )
        {
            continue;
        }
        int sOracle = wcwidth( (wchar_t)sUcs );
        if( ( sOracle != 1 ) && ( sOracle != 2 ) )
        {
            continue;
        }
        std::string sBytes = Utf8Of( sUcs );
        stlInt32    sWidth = dtlGetMbDisplayLength( DTL_UTF8, sBytes.c_str() );
        // The counter moves only for a difference, as the second half of the condition is
        // evaluated only then.
        if( ( sWidth != sOracle ) && ( sFailures++ < 10 ) )
        {
            ADD_FAILURE() << "U+" << std::hex << sUcs << ": width " << sWidth << ", wcwidth " << sOracle;
        }
    }
    // The thread must leave the locale before it is freed. The failures in the loop do not end the
    // test, so this point is reached.
    uselocale( sPrevious );
    freelocale( sLocale );
    EXPECT_EQ( sFailures, 0 );
}

/*
 * Length units and GMT offsets
 */
TEST( CharacterSetTest, LengthUnitKeywords )
{
    const struct { const char * mKeyword; dtlStringLengthUnit mUnit; } sCases[] =
    {
        { "OCTETS", DTL_STRING_LENGTH_UNIT_OCTETS }, { "byte", DTL_STRING_LENGTH_UNIT_OCTETS },
        { "Characters", DTL_STRING_LENGTH_UNIT_CHARACTERS }, { "char", DTL_STRING_LENGTH_UNIT_CHARACTERS },
    };

    for( const auto & sCase : sCases )
    {
        dtlStringLengthUnit sUnit = DTL_STRING_LENGTH_UNIT_NA;
        Errors              sErrors;

        ASSERT_EQ( dtlGetCharLengthUnit( sCase.mKeyword, &sUnit, &sErrors ), STL_SUCCESS ) << sCase.mKeyword;
        EXPECT_EQ( sUnit, sCase.mUnit ) << sCase.mKeyword;
    }

    dtlStringLengthUnit sUnit = 77;
    Errors              sErrors;
    EXPECT_EQ( dtlGetCharLengthUnit( "BYTES", &sUnit, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12173 );
    EXPECT_EQ( sErrors.Message(), "invalid char length units(BYTES): use OCTETS or CHARACTERS" );
    EXPECT_EQ( sUnit, 77 );
}

// The input is in microseconds and the offset in seconds. Once the fraction is gone the offset has
// to be a multiple of 900 and at most 50400 either way: 3600500000 becomes 3600 and passes,
// 3660000000 becomes 3660, which is 4 * 900 + 60, and is refused.
TEST( CharacterSetTest, GmtOffsetsAreQuarterHoursWithinFourteenHours )
{
    // -1 can mark a refusal because it is not a multiple of 900 and so cannot be a real offset.
    // The last row is 2^32 + 3600 seconds: narrowed to 32 bits before the range check it would
    // turn into 3600 and be accepted.
    const struct { stlInt64 mMicroseconds; stlInt32 mOffset; } sCases[] =     /* offset -1: 12116 */
    {
        { 32400000000LL, 32400 },
        { 3600500000LL, 3600 },                  /* the fraction of a second is dropped */
        { -12600000000LL, -12600 },
        { -3600999999LL, -3600 },                /* truncated toward zero */
        { 3660000000LL, -1 },                    /* not a whole quarter hour */
        { 54000000000LL, -1 },                   /* 15 hours */
        { 50400000000LL, 50400 },
        { -50400000000LL, -50400 },
        { 4294967296000000LL + 3600000000LL, -1 },   /* seconds beyond 32 bits */
    };

    for( const auto & sCase : sCases )
    {
        stlInt32 sOffset = 123;
        Errors   sErrors;

        if( sCase.mOffset == -1 )
        {
            EXPECT_EQ( dtlTimeZoneToGMTOffset( &sCase.mMicroseconds, &sOffset, &sErrors ), STL_FAILURE )
                << sCase.mMicroseconds;
            EXPECT_EQ( sErrors.Code(), 12116 );
            EXPECT_EQ( sErrors.Message(), "invalid time zone displacement value" );
            EXPECT_EQ( sOffset, 123 );
        }
        else
        {
            ASSERT_EQ( dtlTimeZoneToGMTOffset( &sCase.mMicroseconds, &sOffset, &sErrors ), STL_SUCCESS )
                << sCase.mMicroseconds;
            EXPECT_EQ( sOffset, sCase.mOffset );
        }
    }

    Errors sErrors;
    // Both limits are included: 14 * 3600 = 50400 passes and one second more on either side fails.
    EXPECT_EQ( dtlCheckGMTOffset( 50400, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( dtlCheckGMTOffset( -50400, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( dtlCheckGMTOffset( 50401, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12116 );
    EXPECT_EQ( dtlCheckGMTOffset( -50401, &sErrors ), STL_FAILURE );
}

} // namespace
