/*
 * Converts between opening books in the Polyglot format and the program's own book table. The
 * format lists moves under the key of the position they are played from, while the table keeps a
 * count for the position a move leads to, so both directions walk the legal moves from the initial
 * position and translate on the way. Import looks each position up in the sorted entries and
 * enters the positions reached; export looks up the positions reached and writes the moves. Both
 * play on the program's shared board and bring back the caller's position from a snapshot.
 */
#include "records/polyglot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "records/book.h"
#include "records/snapshot.h"

// pieces (768: 64 per kind, black pawn, white pawn, black knight ... white
// king), castling (4), en-passant file (8), White to move (1)
static const uint64_t random64[781] = {
    0x9D39247E33776D41ull, 0x2AF7398005AAA5C7ull, 0x44DB015024623547ull, 0x9C15F73E62A76AE2ull,
    0x75834465489C0C89ull, 0x3290AC3A203001BFull, 0x0FBBAD1F61042279ull, 0xE83A908FF2FB60CAull,
    0x0D7E765D58755C10ull, 0x1A083822CEAFE02Dull, 0x9605D5F0E25EC3B0ull, 0xD021FF5CD13A2ED5ull,
    0x40BDF15D4A672E32ull, 0x011355146FD56395ull, 0x5DB4832046F3D9E5ull, 0x239F8B2D7FF719CCull,
    0x05D1A1AE85B49AA1ull, 0x679F848F6E8FC971ull, 0x7449BBFF801FED0Bull, 0x7D11CDB1C3B7ADF0ull,
    0x82C7709E781EB7CCull, 0xF3218F1C9510786Cull, 0x331478F3AF51BBE6ull, 0x4BB38DE5E7219443ull,
    0xAA649C6EBCFD50FCull, 0x8DBD98A352AFD40Bull, 0x87D2074B81D79217ull, 0x19F3C751D3E92AE1ull,
    0xB4AB30F062B19ABFull, 0x7B0500AC42047AC4ull, 0xC9452CA81A09D85Dull, 0x24AA6C514DA27500ull,
    0x4C9F34427501B447ull, 0x14A68FD73C910841ull, 0xA71B9B83461CBD93ull, 0x03488B95B0F1850Full,
    0x637B2B34FF93C040ull, 0x09D1BC9A3DD90A94ull, 0x3575668334A1DD3Bull, 0x735E2B97A4C45A23ull,
    0x18727070F1BD400Bull, 0x1FCBACD259BF02E7ull, 0xD310A7C2CE9B6555ull, 0xBF983FE0FE5D8244ull,
    0x9F74D14F7454A824ull, 0x51EBDC4AB9BA3035ull, 0x5C82C505DB9AB0FAull, 0xFCF7FE8A3430B241ull,
    0x3253A729B9BA3DDEull, 0x8C74C368081B3075ull, 0xB9BC6C87167C33E7ull, 0x7EF48F2B83024E20ull,
    0x11D505D4C351BD7Full, 0x6568FCA92C76A243ull, 0x4DE0B0F40F32A7B8ull, 0x96D693460CC37E5Dull,
    0x42E240CB63689F2Full, 0x6D2BDCDAE2919661ull, 0x42880B0236E4D951ull, 0x5F0F4A5898171BB6ull,
    0x39F890F579F92F88ull, 0x93C5B5F47356388Bull, 0x63DC359D8D231B78ull, 0xEC16CA8AEA98AD76ull,
    0x5355F900C2A82DC7ull, 0x07FB9F855A997142ull, 0x5093417AA8A7ED5Eull, 0x7BCBC38DA25A7F3Cull,
    0x19FC8A768CF4B6D4ull, 0x637A7780DECFC0D9ull, 0x8249A47AEE0E41F7ull, 0x79AD695501E7D1E8ull,
    0x14ACBAF4777D5776ull, 0xF145B6BECCDEA195ull, 0xDABF2AC8201752FCull, 0x24C3C94DF9C8D3F6ull,
    0xBB6E2924F03912EAull, 0x0CE26C0B95C980D9ull, 0xA49CD132BFBF7CC4ull, 0xE99D662AF4243939ull,
    0x27E6AD7891165C3Full, 0x8535F040B9744FF1ull, 0x54B3F4FA5F40D873ull, 0x72B12C32127FED2Bull,
    0xEE954D3C7B411F47ull, 0x9A85AC909A24EAA1ull, 0x70AC4CD9F04F21F5ull, 0xF9B89D3E99A075C2ull,
    0x87B3E2B2B5C907B1ull, 0xA366E5B8C54F48B8ull, 0xAE4A9346CC3F7CF2ull, 0x1920C04D47267BBDull,
    0x87BF02C6B49E2AE9ull, 0x092237AC237F3859ull, 0xFF07F64EF8ED14D0ull, 0x8DE8DCA9F03CC54Eull,
    0x9C1633264DB49C89ull, 0xB3F22C3D0B0B38EDull, 0x390E5FB44D01144Bull, 0x5BFEA5B4712768E9ull,
    0x1E1032911FA78984ull, 0x9A74ACB964E78CB3ull, 0x4F80F7A035DAFB04ull, 0x6304D09A0B3738C4ull,
    0x2171E64683023A08ull, 0x5B9B63EB9CEFF80Cull, 0x506AACF489889342ull, 0x1881AFC9A3A701D6ull,
    0x6503080440750644ull, 0xDFD395339CDBF4A7ull, 0xEF927DBCF00C20F2ull, 0x7B32F7D1E03680ECull,
    0xB9FD7620E7316243ull, 0x05A7E8A57DB91B77ull, 0xB5889C6E15630A75ull, 0x4A750A09CE9573F7ull,
    0xCF464CEC899A2F8Aull, 0xF538639CE705B824ull, 0x3C79A0FF5580EF7Full, 0xEDE6C87F8477609Dull,
    0x799E81F05BC93F31ull, 0x86536B8CF3428A8Cull, 0x97D7374C60087B73ull, 0xA246637CFF328532ull,
    0x043FCAE60CC0EBA0ull, 0x920E449535DD359Eull, 0x70EB093B15B290CCull, 0x73A1921916591CBDull,
    0x56436C9FE1A1AA8Dull, 0xEFAC4B70633B8F81ull, 0xBB215798D45DF7AFull, 0x45F20042F24F1768ull,
    0x930F80F4E8EB7462ull, 0xFF6712FFCFD75EA1ull, 0xAE623FD67468AA70ull, 0xDD2C5BC84BC8D8FCull,
    0x7EED120D54CF2DD9ull, 0x22FE545401165F1Cull, 0xC91800E98FB99929ull, 0x808BD68E6AC10365ull,
    0xDEC468145B7605F6ull, 0x1BEDE3A3AEF53302ull, 0x43539603D6C55602ull, 0xAA969B5C691CCB7Aull,
    0xA87832D392EFEE56ull, 0x65942C7B3C7E11AEull, 0xDED2D633CAD004F6ull, 0x21F08570F420E565ull,
    0xB415938D7DA94E3Cull, 0x91B859E59ECB6350ull, 0x10CFF333E0ED804Aull, 0x28AED140BE0BB7DDull,
    0xC5CC1D89724FA456ull, 0x5648F680F11A2741ull, 0x2D255069F0B7DAB3ull, 0x9BC5A38EF729ABD4ull,
    0xEF2F054308F6A2BCull, 0xAF2042F5CC5C2858ull, 0x480412BAB7F5BE2Aull, 0xAEF3AF4A563DFE43ull,
    0x19AFE59AE451497Full, 0x52593803DFF1E840ull, 0xF4F076E65F2CE6F0ull, 0x11379625747D5AF3ull,
    0xBCE5D2248682C115ull, 0x9DA4243DE836994Full, 0x066F70B33FE09017ull, 0x4DC4DE189B671A1Cull,
    0x51039AB7712457C3ull, 0xC07A3F80C31FB4B4ull, 0xB46EE9C5E64A6E7Cull, 0xB3819A42ABE61C87ull,
    0x21A007933A522A20ull, 0x2DF16F761598AA4Full, 0x763C4A1371B368FDull, 0xF793C46702E086A0ull,
    0xD7288E012AEB8D31ull, 0xDE336A2A4BC1C44Bull, 0x0BF692B38D079F23ull, 0x2C604A7A177326B3ull,
    0x4850E73E03EB6064ull, 0xCFC447F1E53C8E1Bull, 0xB05CA3F564268D99ull, 0x9AE182C8BC9474E8ull,
    0xA4FC4BD4FC5558CAull, 0xE755178D58FC4E76ull, 0x69B97DB1A4C03DFEull, 0xF9B5B7C4ACC67C96ull,
    0xFC6A82D64B8655FBull, 0x9C684CB6C4D24417ull, 0x8EC97D2917456ED0ull, 0x6703DF9D2924E97Eull,
    0xC547F57E42A7444Eull, 0x78E37644E7CAD29Eull, 0xFE9A44E9362F05FAull, 0x08BD35CC38336615ull,
    0x9315E5EB3A129ACEull, 0x94061B871E04DF75ull, 0xDF1D9F9D784BA010ull, 0x3BBA57B68871B59Dull,
    0xD2B7ADEEDED1F73Full, 0xF7A255D83BC373F8ull, 0xD7F4F2448C0CEB81ull, 0xD95BE88CD210FFA7ull,
    0x336F52F8FF4728E7ull, 0xA74049DAC312AC71ull, 0xA2F61BB6E437FDB5ull, 0x4F2A5CB07F6A35B3ull,
    0x87D380BDA5BF7859ull, 0x16B9F7E06C453A21ull, 0x7BA2484C8A0FD54Eull, 0xF3A678CAD9A2E38Cull,
    0x39B0BF7DDE437BA2ull, 0xFCAF55C1BF8A4424ull, 0x18FCF680573FA594ull, 0x4C0563B89F495AC3ull,
    0x40E087931A00930Dull, 0x8CFFA9412EB642C1ull, 0x68CA39053261169Full, 0x7A1EE967D27579E2ull,
    0x9D1D60E5076F5B6Full, 0x3810E399B6F65BA2ull, 0x32095B6D4AB5F9B1ull, 0x35CAB62109DD038Aull,
    0xA90B24499FCFAFB1ull, 0x77A225A07CC2C6BDull, 0x513E5E634C70E331ull, 0x4361C0CA3F692F12ull,
    0xD941ACA44B20A45Bull, 0x528F7C8602C5807Bull, 0x52AB92BEB9613989ull, 0x9D1DFA2EFC557F73ull,
    0x722FF175F572C348ull, 0x1D1260A51107FE97ull, 0x7A249A57EC0C9BA2ull, 0x04208FE9E8F7F2D6ull,
    0x5A110C6058B920A0ull, 0x0CD9A497658A5698ull, 0x56FD23C8F9715A4Cull, 0x284C847B9D887AAEull,
    0x04FEABFBBDB619CBull, 0x742E1E651C60BA83ull, 0x9A9632E65904AD3Cull, 0x881B82A13B51B9E2ull,
    0x506E6744CD974924ull, 0xB0183DB56FFC6A79ull, 0x0ED9B915C66ED37Eull, 0x5E11E86D5873D484ull,
    0xF678647E3519AC6Eull, 0x1B85D488D0F20CC5ull, 0xDAB9FE6525D89021ull, 0x0D151D86ADB73615ull,
    0xA865A54EDCC0F019ull, 0x93C42566AEF98FFBull, 0x99E7AFEABE000731ull, 0x48CBFF086DDF285Aull,
    0x7F9B6AF1EBF78BAFull, 0x58627E1A149BBA21ull, 0x2CD16E2ABD791E33ull, 0xD363EFF5F0977996ull,
    0x0CE2A38C344A6EEDull, 0x1A804AADB9CFA741ull, 0x907F30421D78C5DEull, 0x501F65EDB3034D07ull,
    0x37624AE5A48FA6E9ull, 0x957BAF61700CFF4Eull, 0x3A6C27934E31188Aull, 0xD49503536ABCA345ull,
    0x088E049589C432E0ull, 0xF943AEE7FEBF21B8ull, 0x6C3B8E3E336139D3ull, 0x364F6FFA464EE52Eull,
    0xD60F6DCEDC314222ull, 0x56963B0DCA418FC0ull, 0x16F50EDF91E513AFull, 0xEF1955914B609F93ull,
    0x565601C0364E3228ull, 0xECB53939887E8175ull, 0xBAC7A9A18531294Bull, 0xB344C470397BBA52ull,
    0x65D34954DAF3CEBDull, 0xB4B81B3FA97511E2ull, 0xB422061193D6F6A7ull, 0x071582401C38434Dull,
    0x7A13F18BBEDC4FF5ull, 0xBC4097B116C524D2ull, 0x59B97885E2F2EA28ull, 0x99170A5DC3115544ull,
    0x6F423357E7C6A9F9ull, 0x325928EE6E6F8794ull, 0xD0E4366228B03343ull, 0x565C31F7DE89EA27ull,
    0x30F5611484119414ull, 0xD873DB391292ED4Full, 0x7BD94E1D8E17DEBCull, 0xC7D9F16864A76E94ull,
    0x947AE053EE56E63Cull, 0xC8C93882F9475F5Full, 0x3A9BF55BA91F81CAull, 0xD9A11FBB3D9808E4ull,
    0x0FD22063EDC29FCAull, 0xB3F256D8ACA0B0B9ull, 0xB03031A8B4516E84ull, 0x35DD37D5871448AFull,
    0xE9F6082B05542E4Eull, 0xEBFAFA33D7254B59ull, 0x9255ABB50D532280ull, 0xB9AB4CE57F2D34F3ull,
    0x693501D628297551ull, 0xC62C58F97DD949BFull, 0xCD454F8F19C5126Aull, 0xBBE83F4ECC2BDECBull,
    0xDC842B7E2819E230ull, 0xBA89142E007503B8ull, 0xA3BC941D0A5061CBull, 0xE9F6760E32CD8021ull,
    0x09C7E552BC76492Full, 0x852F54934DA55CC9ull, 0x8107FCCF064FCF56ull, 0x098954D51FFF6580ull,
    0x23B70EDB1955C4BFull, 0xC330DE426430F69Dull, 0x4715ED43E8A45C0Aull, 0xA8D7E4DAB780A08Dull,
    0x0572B974F03CE0BBull, 0xB57D2E985E1419C7ull, 0xE8D9ECBE2CF3D73Full, 0x2FE4B17170E59750ull,
    0x11317BA87905E790ull, 0x7FBF21EC8A1F45ECull, 0x1725CABFCB045B00ull, 0x964E915CD5E2B207ull,
    0x3E2B8BCBF016D66Dull, 0xBE7444E39328A0ACull, 0xF85B2B4FBCDE44B7ull, 0x49353FEA39BA63B1ull,
    0x1DD01AAFCD53486Aull, 0x1FCA8A92FD719F85ull, 0xFC7C95D827357AFAull, 0x18A6A990C8B35EBDull,
    0xCCCB7005C6B9C28Dull, 0x3BDBB92C43B17F26ull, 0xAA70B5B4F89695A2ull, 0xE94C39A54A98307Full,
    0xB7A0B174CFF6F36Eull, 0xD4DBA84729AF48ADull, 0x2E18BC1AD9704A68ull, 0x2DE0966DAF2F8B1Cull,
    0xB9C11D5B1E43A07Eull, 0x64972D68DEE33360ull, 0x94628D38D0C20584ull, 0xDBC0D2B6AB90A559ull,
    0xD2733C4335C6A72Full, 0x7E75D99D94A70F4Dull, 0x6CED1983376FA72Bull, 0x97FCAACBF030BC24ull,
    0x7B77497B32503B12ull, 0x8547EDDFB81CCB94ull, 0x79999CDFF70902CBull, 0xCFFE1939438E9B24ull,
    0x829626E3892D95D7ull, 0x92FAE24291F2B3F1ull, 0x63E22C147B9C3403ull, 0xC678B6D860284A1Cull,
    0x5873888850659AE7ull, 0x0981DCD296A8736Dull, 0x9F65789A6509A440ull, 0x9FF38FED72E9052Full,
    0xE479EE5B9930578Cull, 0xE7F28ECD2D49EECDull, 0x56C074A581EA17FEull, 0x5544F7D774B14AEFull,
    0x7B3F0195FC6F290Full, 0x12153635B2C0CF57ull, 0x7F5126DBBA5E0CA7ull, 0x7A76956C3EAFB413ull,
    0x3D5774A11D31AB39ull, 0x8A1B083821F40CB4ull, 0x7B4A38E32537DF62ull, 0x950113646D1D6E03ull,
    0x4DA8979A0041E8A9ull, 0x3BC36E078F7515D7ull, 0x5D0A12F27AD310D1ull, 0x7F9D1A2E1EBE1327ull,
    0xDA3A361B1C5157B1ull, 0xDCDD7D20903D0C25ull, 0x36833336D068F707ull, 0xCE68341F79893389ull,
    0xAB9090168DD05F34ull, 0x43954B3252DC25E5ull, 0xB438C2B67F98E5E9ull, 0x10DCD78E3851A492ull,
    0xDBC27AB5447822BFull, 0x9B3CDB65F82CA382ull, 0xB67B7896167B4C84ull, 0xBFCED1B0048EAC50ull,
    0xA9119B60369FFEBDull, 0x1FFF7AC80904BF45ull, 0xAC12FB171817EEE7ull, 0xAF08DA9177DDA93Dull,
    0x1B0CAB936E65C744ull, 0xB559EB1D04E5E932ull, 0xC37B45B3F8D6F2BAull, 0xC3A9DC228CAAC9E9ull,
    0xF3B8B6675A6507FFull, 0x9FC477DE4ED681DAull, 0x67378D8ECCEF96CBull, 0x6DD856D94D259236ull,
    0xA319CE15B0B4DB31ull, 0x073973751F12DD5Eull, 0x8A8E849EB32781A5ull, 0xE1925C71285279F5ull,
    0x74C04BF1790C0EFEull, 0x4DDA48153C94938Aull, 0x9D266D6A1CC0542Cull, 0x7440FB816508C4FEull,
    0x13328503DF48229Full, 0xD6BF7BAEE43CAC40ull, 0x4838D65F6EF6748Full, 0x1E152328F3318DEAull,
    0x8F8419A348F296BFull, 0x72C8834A5957B511ull, 0xD7A023A73260B45Cull, 0x94EBC8ABCFB56DAEull,
    0x9FC10D0F989993E0ull, 0xDE68A2355B93CAE6ull, 0xA44CFE79AE538BBEull, 0x9D1D84FCCE371425ull,
    0x51D2B1AB2DDFB636ull, 0x2FD7E4B9E72CD38Cull, 0x65CA5B96B7552210ull, 0xDD69A0D8AB3B546Dull,
    0x604D51B25FBF70E2ull, 0x73AA8A564FB7AC9Eull, 0x1A8C1E992B941148ull, 0xAAC40A2703D9BEA0ull,
    0x764DBEAE7FA4F3A6ull, 0x1E99B96E70A9BE8Bull, 0x2C5E9DEB57EF4743ull, 0x3A938FEE32D29981ull,
    0x26E6DB8FFDF5ADFEull, 0x469356C504EC9F9Dull, 0xC8763C5B08D1908Cull, 0x3F6C6AF859D80055ull,
    0x7F7CC39420A3A545ull, 0x9BFB227EBDF4C5CEull, 0x89039D79D6FC5C5Cull, 0x8FE88B57305E2AB6ull,
    0xA09E8C8C35AB96DEull, 0xFA7E393983325753ull, 0xD6B6D0ECC617C699ull, 0xDFEA21EA9E7557E3ull,
    0xB67C1FA481680AF8ull, 0xCA1E3785A9E724E5ull, 0x1CFC8BED0D681639ull, 0xD18D8549D140CAEAull,
    0x4ED0FE7E9DC91335ull, 0xE4DBF0634473F5D2ull, 0x1761F93A44D5AEFEull, 0x53898E4C3910DA55ull,
    0x734DE8181F6EC39Aull, 0x2680B122BAA28D97ull, 0x298AF231C85BAFABull, 0x7983EED3740847D5ull,
    0x66C1A2A1A60CD889ull, 0x9E17E49642A3E4C1ull, 0xEDB454E7BADC0805ull, 0x50B704CAB602C329ull,
    0x4CC317FB9CDDD023ull, 0x66B4835D9EAFEA22ull, 0x219B97E26FFC81BDull, 0x261E4E4C0A333A9Dull,
    0x1FE2CCA76517DB90ull, 0xD7504DFA8816EDBBull, 0xB9571FA04DC089C8ull, 0x1DDC0325259B27DEull,
    0xCF3F4688801EB9AAull, 0xF4F5D05C10CAB243ull, 0x38B6525C21A42B0Eull, 0x36F60E2BA4FA6800ull,
    0xEB3593803173E0CEull, 0x9C4CD6257C5A3603ull, 0xAF0C317D32ADAA8Aull, 0x258E5A80C7204C4Bull,
    0x8B889D624D44885Dull, 0xF4D14597E660F855ull, 0xD4347F66EC8941C3ull, 0xE699ED85B0DFB40Dull,
    0x2472F6207C2D0484ull, 0xC2A1E7B5B459AEB5ull, 0xAB4F6451CC1D45ECull, 0x63767572AE3D6174ull,
    0xA59E0BD101731A28ull, 0x116D0016CB948F09ull, 0x2CF9C8CA052F6E9Full, 0x0B090A7560A968E3ull,
    0xABEEDDB2DDE06FF1ull, 0x58EFC10B06A2068Dull, 0xC6E57A78FBD986E0ull, 0x2EAB8CA63CE802D7ull,
    0x14A195640116F336ull, 0x7C0828DD624EC390ull, 0xD74BBE77E6116AC7ull, 0x804456AF10F5FB53ull,
    0xEBE9EA2ADF4321C7ull, 0x03219A39EE587A30ull, 0x49787FEF17AF9924ull, 0xA1E9300CD8520548ull,
    0x5B45E522E4B1B4EFull, 0xB49C3B3995091A36ull, 0xD4490AD526F14431ull, 0x12A8F216AF9418C2ull,
    0x001F837CC7350524ull, 0x1877B51E57A764D5ull, 0xA2853B80F17F58EEull, 0x993E1DE72D36D310ull,
    0xB3598080CE64A656ull, 0x252F59CF0D9F04BBull, 0xD23C8E176D113600ull, 0x1BDA0492E7E4586Eull,
    0x21E0BD5026C619BFull, 0x3B097ADAF088F94Eull, 0x8D14DEDB30BE846Eull, 0xF95CFFA23AF5F6F4ull,
    0x3871700761B3F743ull, 0xCA672B91E9E4FA16ull, 0x64C8E531BFF53B55ull, 0x241260ED4AD1E87Dull,
    0x106C09B972D2E822ull, 0x7FBA195410E5CA30ull, 0x7884D9BC6CB569D8ull, 0x0647DFEDCD894A29ull,
    0x63573FF03E224774ull, 0x4FC8E9560F91B123ull, 0x1DB956E450275779ull, 0xB8D91274B9E9D4FBull,
    0xA2EBEE47E2FBFCE1ull, 0xD9F1F30CCD97FB09ull, 0xEFED53D75FD64E6Bull, 0x2E6D02C36017F67Full,
    0xA9AA4D20DB084E9Bull, 0xB64BE8D8B25396C1ull, 0x70CB6AF7C2D5BCF0ull, 0x98F076A4F7A2322Eull,
    0xBF84470805E69B5Full, 0x94C3251F06F90CF3ull, 0x3E003E616A6591E9ull, 0xB925A6CD0421AFF3ull,
    0x61BDD1307C66E300ull, 0xBF8D5108E27E0D48ull, 0x240AB57A8B888B20ull, 0xFC87614BAF287E07ull,
    0xEF02CDD06FFDB432ull, 0xA1082C0466DF6C0Aull, 0x8215E577001332C8ull, 0xD39BB9C3A48DB6CFull,
    0x2738259634305C14ull, 0x61CF4F94C97DF93Dull, 0x1B6BACA2AE4E125Bull, 0x758F450C88572E0Bull,
    0x959F587D507A8359ull, 0xB063E962E045F54Dull, 0x60E8ED72C0DFF5D1ull, 0x7B64978555326F9Full,
    0xFD080D236DA814BAull, 0x8C90FD9B083F4558ull, 0x106F72FE81E2C590ull, 0x7976033A39F7D952ull,
    0xA4EC0132764CA04Bull, 0x733EA705FAE4FA77ull, 0xB4D8F77BC3E56167ull, 0x9E21F4F903B33FD9ull,
    0x9D765E419FB69F6Dull, 0xD30C088BA61EA5EFull, 0x5D94337FBFAF7F5Bull, 0x1A4E4822EB4D7A59ull,
    0x6FFE73E81B637FB3ull, 0xDDF957BC36D8B9CAull, 0x64D0E29EEA8838B3ull, 0x08DD9BDFD96B9F63ull,
    0x087E79E5A57D1D13ull, 0xE328E230E3E2B3FBull, 0x1C2559E30F0946BEull, 0x720BF5F26F4D2EAAull,
    0xB0774D261CC609DBull, 0x443F64EC5A371195ull, 0x4112CF68649A260Eull, 0xD813F2FAB7F5C5CAull,
    0x660D3257380841EEull, 0x59AC2C7873F910A3ull, 0xE846963877671A17ull, 0x93B633ABFA3469F8ull,
    0xC0C0F5A60EF4CDCFull, 0xCAF21ECD4377B28Cull, 0x57277707199B8175ull, 0x506C11B9D90E8B1Dull,
    0xD83CC2687A19255Full, 0x4A29C6465A314CD1ull, 0xED2DF21216235097ull, 0xB5635C95FF7296E2ull,
    0x22AF003AB672E811ull, 0x52E762596BF68235ull, 0x9AEBA33AC6ECC6B0ull, 0x944F6DE09134DFB6ull,
    0x6C47BEC883A7DE39ull, 0x6AD047C430A12104ull, 0xA5B1CFDBA0AB4067ull, 0x7C45D833AFF07862ull,
    0x5092EF950A16DA0Bull, 0x9338E69C052B8E7Bull, 0x455A4B4CFE30E3F5ull, 0x6B02E63195AD0CF8ull,
    0x6B17B224BAD6BF27ull, 0xD1E0CCD25BB9C169ull, 0xDE0C89A556B9AE70ull, 0x50065E535A213CF6ull,
    0x9C1169FA2777B874ull, 0x78EDEFD694AF1EEDull, 0x6DC93D9526A50E68ull, 0xEE97F453F06791EDull,
    0x32AB0EDB696703D3ull, 0x3A6853C7E70757A7ull, 0x31865CED6120F37Dull, 0x67FEF95D92607890ull,
    0x1F2B1D1F15F6DC9Cull, 0xB69E38A8965C6B65ull, 0xAA9119FF184CCCF4ull, 0xF43C732873F24C13ull,
    0xFB4A3D794A9A80D2ull, 0x3550C2321FD6109Cull, 0x371F77E76BB8417Eull, 0x6BFA9AAE5EC05779ull,
    0xCD04F3FF001A4778ull, 0xE3273522064480CAull, 0x9F91508BFFCFC14Aull, 0x049A7F41061A9E60ull,
    0xFCB6BE43A9F2FE9Bull, 0x08DE8A1C7797DA9Bull, 0x8F9887E6078735A1ull, 0xB5B4071DBFC73A66ull,
    0x230E343DFBA08D33ull, 0x43ED7F5A0FAE657Dull, 0x3A88A0FBBCB05C63ull, 0x21874B8B4D2DBC4Full,
    0x1BDEA12E35F6A8C9ull, 0x53C065C6C8E63528ull, 0xE34A1D250E7A8D6Bull, 0xD6B04D3B7651DD7Eull,
    0x5E90277E7CB39E2Dull, 0x2C046F22062DC67Dull, 0xB10BB459132D0A26ull, 0x3FA9DDFB67E2F199ull,
    0x0E09B88E1914F7AFull, 0x10E8B35AF3EEAB37ull, 0x9EEDECA8E272B933ull, 0xD4C718BC4AE8AE5Full,
    0x81536D601170FC20ull, 0x91B534F885818A06ull, 0xEC8177F83F900978ull, 0x190E714FADA5156Eull,
    0xB592BF39B0364963ull, 0x89C350C893AE7DC1ull, 0xAC042E70F8B383F2ull, 0xB49B52E587A1EE60ull,
    0xFB152FE3FF26DA89ull, 0x3E666E6F69AE2C15ull, 0x3B544EBE544C19F9ull, 0xE805A1E290CF2456ull,
    0x24B33C9D7ED25117ull, 0xE74733427B72F0C1ull, 0x0A804D18B7097475ull, 0x57E3306D881EDB4Full,
    0x4AE7D6A36EB5DBCBull, 0x2D8D5432157064C8ull, 0xD1E649DE1E7F268Bull, 0x8A328A1CEDFE552Cull,
    0x07A3AEC79624C7DAull, 0x84547DDC3E203C94ull, 0x990A98FD5071D263ull, 0x1A4FF12616EEFC89ull,
    0xF6F7FD1431714200ull, 0x30C05B1BA332F41Cull, 0x8D2636B81555A786ull, 0x46C9FEB55D120902ull,
    0xCCEC0A73B49C9921ull, 0x4E9D2827355FC492ull, 0x19EBB029435DCB0Full, 0x4659D2B743848A2Cull,
    0x963EF2C96B33BE31ull, 0x74F85198B05A2E7Dull, 0x5A0F544DD2B1FB18ull, 0x03727073C2E134B1ull,
    0xC7F6AA2DE59AEA61ull, 0x352787BAA0D7C22Full, 0x9853EAB63B5E0B35ull, 0xABBDCDD7ED5C0860ull,
    0xCF05DAF5AC8D77B0ull, 0x49CAD48CEBF4A71Eull, 0x7A4C10EC2158C4A6ull, 0xD9E92AA246BF719Eull,
    0x13AE978D09FE5557ull, 0x730499AF921549FFull, 0x4E4B705B92903BA4ull, 0xFF577222C14F0A3Aull,
    0x55B6344CF97AAFAEull, 0xB862225B055B6960ull, 0xCAC09AFBDDD2CDB4ull, 0xDAF8E9829FE96B5Full,
    0xB5FDFC5D3132C498ull, 0x310CB380DB6F7503ull, 0xE87FBB46217A360Eull, 0x2102AE466EBB1148ull,
    0xF8549E1A3AA5E00Dull, 0x07A69AFDCC42261Aull, 0xC4C118BFE78FEAAEull, 0xF9F4892ED96BD438ull,
    0x1AF3DBE25D8F45DAull, 0xF5B4B0B0D2DEEEB4ull, 0x962ACEEFA82E1C84ull, 0x046E3ECAAF453CE9ull,
    0xF05D129681949A4Cull, 0x964781CE734B3C84ull, 0x9C2ED44081CE5FBDull, 0x522E23F3925E319Eull,
    0x177E00F9FC32F791ull, 0x2BC60A63A6F3B3F2ull, 0x222BBFAE61725606ull, 0x486289DDCC3D6780ull,
    0x7DC7785B8EFDFC80ull, 0x8AF38731C02BA980ull, 0x1FAB64EA29A2DDF7ull, 0xE4D9429322CD065Aull,
    0x9DA058C67844F20Cull, 0x24C0E332B70019B0ull, 0x233003B5A6CFE6ADull, 0xD586BD01C5C217F6ull,
    0x5E5637885F29BC2Bull, 0x7EBA726D8C94094Bull, 0x0A56A5F0BFE39272ull, 0xD79476A84EE20D06ull,
    0x9E4C1269BAA4BF37ull, 0x17EFEE45B0DEE640ull, 0x1D95B0A5FCF90BC6ull, 0x93CBE0B699C2585Dull,
    0x65FA4F227A2B6D79ull, 0xD5F9E858292504D5ull, 0xC2B5A03F71471A6Full, 0x59300222B4561E00ull,
    0xCE2F8642CA0712DCull, 0x7CA9723FBB2E8988ull, 0x2785338347F2BA08ull, 0xC61BB3A141E50E8Cull,
    0x150F361DAB9DEC26ull, 0x9F6A419D382595F4ull, 0x64A53DC924FE7AC9ull, 0x142DE49FFF7A7C3Dull,
    0x0C335248857FA9E7ull, 0x0A9C32D5EAE45305ull, 0xE6C42178C4BBB92Eull, 0x71F1CE2490D20B07ull,
    0xF1BCC3D275AFE51Aull, 0xE728E8C83C334074ull, 0x96FBF83A12884624ull, 0x81A1549FD6573DA5ull,
    0x5FA7867CAF35E149ull, 0x56986E2EF3ED091Bull, 0x917F1DD5F8886C61ull, 0xD20D8C88C8FFE65Full,
    0x31D71DCE64B2C310ull, 0xF165B587DF898190ull, 0xA57E6339DD2CF3A0ull, 0x1EF6E6DBB1961EC9ull,
    0x70CC73D90BC26E24ull, 0xE21A6B35DF0C3AD7ull, 0x003A93D8B2806962ull, 0x1C99DED33CB890A1ull,
    0xCF3145DE0ADD4289ull, 0xD0E4427A5514FB72ull, 0x77C621CC9FB3A483ull, 0x67A34DAC4356550Bull,
    0xF8D626AAAF278509ull,
};

// Where the last three groups start: 12 kinds of men on 64 squares fill the entries below 768,
// four castling keys those below 772 and eight files those below 780.
static const int RANDOM_CASTLE = 768;
static const int RANDOM_EN_PASSANT = 772;
static const int RANDOM_TURN = 780;

// Deepest line walked through a book.
static const int MAX_WALK_PLIES = 200;

// Gives the place of a kind of piece in random64, pawn 0 to king 5. A code that is not listed
// counts as a king, so callers must not pass an empty square.
static int kind_of(int code) {
  switch (code) {
    case PAWN: return 0;
    case KNIGHT: return 1;
    case BISHOP: return 2;
    case ROOK: return 3;
    case QUEEN: return 4;
  }
  return 5;
}

static uint64_t piece_key(int code, int colour, int sq) {
  // Each kind has two blocks of 64, black before white. A white knight on f3 has kind 1, rank 2
  // and file 5, which gives 64 * 3 + 8 * 2 + 5 = 213.
  return random64[64 * (2 * kind_of(code) + (colour == WHITE ? 1 : 0)) + 8 * rank_of(sq) + file_of(sq)];
}

// The castling keys of the program's rights (1 White long, 2 White short,
// 4 Black long, 8 Black short).
static uint64_t castle_key(int rights) {
  uint64_t key = 0;
  // The table has the short side before the long one, so bit 2 takes entry 768 and bit 1 entry
  // 769, and likewise bits 8 and 4 for Black. As the keys are joined by xor, two results xored
  // together leave just the rights that differ, which polyglot_key_after relies on.
  if (rights & 2) key ^= random64[RANDOM_CASTLE + 0];
  if (rights & 1) key ^= random64[RANDOM_CASTLE + 1];
  if (rights & 8) key ^= random64[RANDOM_CASTLE + 2];
  if (rights & 4) key ^= random64[RANDOM_CASTLE + 3];
  return key;
}

// The en-passant key of the pawn on ep that has just advanced two squares:
// counted only when a pawn of the side `taker` stands beside it.
static uint64_t en_passant_key(int ep, int taker) {
  if (ep == NO_SQUARE) return 0;
  // ep is the square the pawn stands on, not the one it jumped over, so the takers are its
  // neighbours on the same rank. On the a and h files one of them is off the board, which has to
  // be asked before board is read. The first taker found settles it: with two, the key still
  // counts once. Whether the capture would be legal is not asked.
  for (int d = -1; d <= 1; d += 2) {
    const int s = ep + d;
    if (on_board(s) && board[s] == PAWN && bb_test(stp->occupied[taker], s))
      return random64[RANDOM_EN_PASSANT + file_of(ep)];
  }
  return 0;
}

// Computes the key of the position on the board from scratch. polyglot_key_after has to give the
// same value for a move as this does once the move is played, so a change to one needs the
// matching change in the other.
uint64_t polyglot_key() {
  uint64_t key = 0;
  for (int sq = 0; sq < 128; sq++) {
    if (!on_board(sq) || !board[sq]) continue;
    key ^= piece_key(board[sq], bb_test(stp->occupied[WHITE], sq) ? WHITE : BLACK, sq);
  }
  key ^= castle_key(stp->castle);
  key ^= en_passant_key(stp->ep_sq, side);
  if (side == WHITE) key ^= random64[RANDOM_TURN];
  return key;
}

// The castling right tied to a rook's home corner.
static int corner_right(int sq) {
  // The corners are a1 = 0, h1 = 7, a8 = 112 and h8 = 119, as squares are numbered 16 to a rank.
  return sq == 0 ? 1 : sq == 7 ? 2 : sq == 112 ? 4 : sq == 119 ? 8 : 0;
}

// Finds the key after a move without making it. key must belong to the position now on the board,
// since the men, rights and en-passant pawn are read from there as they stand before the move. Xor
// undoes itself, so whatever changes is xored once to take out the old state and once to bring in
// the new. import_walk uses this to skip playmove and undomove for moves that lead nowhere in the
// book.
uint64_t polyglot_key_after(uint64_t key, uint32_t move) {
  const int s = side, o = side ^ 1;
  const int from = move_from(move), to = move_to(move);
  const int moving = board[from], captured = board[to];
  const int promoted = promotion_piece(move);
  // A promoting pawn is taken out as a pawn and put in as the new piece.
  key ^= piece_key(moving, s, from) ^ piece_key(promoted ? promoted : moving, s, to);
  if (captured) key ^= piece_key(captured, o, to);
  // A pawn that changes file onto an empty square takes en passant. Its victim stands on the rank
  // of from and the file of to: from e5 (0x44) to d6 (0x53) removes the pawn on d5 (0x43).
  if (moving == PAWN && file_of(from) != file_of(to) && !captured)
    key ^= piece_key(PAWN, o, (from & 0x70) | (to & 7));  // en passant
  if (is_castling(move)) {
    // The king's own step is already in the key; only the rook is left, from file 0 to 3 on the
    // long side or from file 7 to 5 on the short side.
    const bool queen_side = file_of(to) == 2;
    key ^= piece_key(ROOK, s, first_row[s] + (queen_side ? 0 : 7)) ^
           piece_key(ROOK, s, first_row[s] + (queen_side ? 3 : 5));
  }
  // the rights lost as the move makes them lost: the king's own, a rook
  // leaving its corner, a man taken on an enemy corner
  int rights = stp->castle;
  const int own_a = first_row[s], own_h = first_row[s] + 7;
  const int enemy_a = first_row[o], enemy_h = first_row[o] + 7;
  int lost = 0;
  if (moving == KING) lost |= s == WHITE ? 3 : 12;
  // Both corners are tested because one move can lose a right on each side: a rook going from h1
  // to take on h8 loses 2 and 8. A king move without a capture loses no more than the king's own
  // rights.
  if (moving != KING || captured) {
    if (from == own_a || from == own_h) lost |= corner_right(from);
    if (to == enemy_a || to == enemy_h) lost |= corner_right(to);
  }
  // Rights that were gone before cancel out: with rights 2 and lost 3 the two sets are 2 and 0, so
  // only the key of 2 changes.
  key ^= castle_key(rights) ^ castle_key(rights & ~lost);
  // the en-passant file: the old one goes, a pawn's double step may bring one
  key ^= en_passant_key(stp->ep_sq, s);
  // A double step is +32 or -32, and both leave 0x20 under the mask, while single steps leave 0x10
  // or 0x30. The taker is now the opponent, whose pawns this move has not touched, so the board
  // before the move gives the right answer.
  if (moving == PAWN && ((to - from) & 0x3F) == 0x20) key ^= en_passant_key(to, o);
  return key ^ random64[RANDOM_TURN];
}

// Packs a move into 16 bits: file and rank of the target in bits 0 to 5, those of the origin in
// bits 6 to 11, the promotion from bit 12 on. e2e4 gives 4 + 3 * 8 + 4 * 64 + 1 * 512 = 796.
// find_book_move is the way back.
uint16_t polyglot_move(uint32_t move) {
  int from = move_from(move), to = move_to(move);
  // The program's move has the king's target on the g or c file, but the format names the rook's
  // square: g1 becomes h1 and c1 becomes a1.
  if (is_castling(move)) to = (from & 0x70) | (file_of(to) == 6 ? 7 : 0);  // king takes rook
  int promotion = 0;
  switch (promotion_piece(move)) {
    case KNIGHT: promotion = 1; break;
    case BISHOP: promotion = 2; break;
    case ROOK: promotion = 3; break;
    case QUEEN: promotion = 4; break;
  }
  return (uint16_t)(file_of(to) | rank_of(to) << 3 | file_of(from) << 6 | rank_of(from) << 9 |
                    promotion << 12);
}

// One entry of a book file, 16 bytes in this order with the high byte first. Entries are read and
// written field by field, so padding or byte order in memory does not matter. During an export,
// learn carries the raw count until the weights are worked out.
struct Bin_Entry {
  uint64_t key;
  uint16_t move;
  uint16_t weight;
  uint32_t learn;
};

// Orders by key, then the heaviest move first. A probe with weight 0xFFFF is therefore not greater
// than any entry of its key, and std::lower_bound lands on the first of them. Moves are not
// compared, so entries of equal key and weight come in no fixed order.
static bool entry_less(const Bin_Entry& a, const Bin_Entry& b) {
  if (a.key != b.key) return a.key < b.key;
  return a.weight > b.weight;
}

// Reads n bytes, the highest first, on a machine of either byte order: 0x01 0x02 gives 258. n may
// be at most 8, or the first bytes are shifted out.
static uint64_t get_be(const unsigned char* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; i++) v = v << 8 | p[i];
  return v;
}

// The reverse of get_be, filled from the last byte backwards. Bits of v that do not fit into n
// bytes are dropped.
static void put_be(unsigned char* p, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; i--) {
    p[i] = (unsigned char)v;
    v >>= 8;
  }
}

// The legal move of the current position a book move stands for, or 0.
static uint32_t find_book_move(uint16_t pm) {
  // Two 3-bit numbers become a square with 16 to the rank: 796 gives the target 0x34 and, in the
  // next line, the origin 0x14. The move list is read as it stands, so legal_movegen must have run
  // for this position.
  int to = (pm & 7) | ((pm >> 3) & 7) << 4;
  int from = ((pm >> 6) & 7) | ((pm >> 9) & 7) << 4;
  int promotion = (pm >> 12) & 7;
  static const int promoted[5] = {0, KNIGHT, BISHOP, ROOK, QUEEN};
  // castling is written as the king taking its own rook
  if (board[from] == KING && board[to] == ROOK && bb_test(stp->occupied[side], to))
    to = (from & 0x70) | (file_of(to) > file_of(from) ? 6 : 2);
  // The move has to be in the list, so an entry that does not fit the position gives 0 instead of
  // an impossible move. Castling written as e1g1 is found too, as its target already equals that
  // of the listed move. Promotion codes 5 to 7 are compared with -1 and not looked up past the end
  // of promoted.
  for (int i = stp->first_move; i < stp->last_move; i++) {
    uint32_t m = movelist[i];
    if (move_from(m) == from && move_to(m) == to &&
        promotion_piece(m) == (promotion <= 4 ? promoted[promotion] : -1))
      return m;
  }
  return 0;
}

// What all levels of one import walk share. entries has to be sorted by entry_less before the walk
// and stay unchanged during it, as it is searched by bisection. expanded holds the keys of
// positions whose moves have been gone through, so that a transposition or repetition is not
// walked twice.
struct Import_Walk {
  std::vector<Bin_Entry> entries;
  std::unordered_set<uint64_t> expanded;
  long added;  // book moves taken
  // The keys of the file, open-addressed (a power of two of slots, 0 for
  // empty), for the question asked of every legal move the walk meets.
  std::vector<uint64_t> keys;
  // A slot of 0 means empty, so a real key of 0 cannot be kept in keys and needs this flag.
  bool zero_key;  // the file holds the key 0
};

static void index_keys(Import_Walk& w) {
  // With at least twice as many slots as entries an empty one is always left to end a probe. 100
  // entries get 256 slots, since 128 is less than 200.
  size_t slots = 16;
  while (slots < 2 * w.entries.size()) slots *= 2;
  w.keys.assign(slots, 0);
  w.zero_key = false;
  for (const Bin_Entry& e : w.entries) {
    if (e.key == 0) {
      w.zero_key = true;
      continue;
    }
    // Folds high bits into the low ones and masks them, which needs a power of two. has_entries
    // must use the same formula and the same step, or it misses keys. A position with several
    // moves repeats its key in entries; the probe then stops at the slot that already has it.
    size_t i = (size_t)(e.key ^ e.key >> 29) & (slots - 1);
    while (w.keys[i] != 0 && w.keys[i] != e.key) i = (i + 1) & (slots - 1);
    w.keys[i] = e.key;
  }
}

// Whether the file holds entries for the position with this key.
static bool has_entries(const Import_Walk& w, uint64_t key) {
  if (key == 0) return w.zero_key;
  // index_keys must have run: with no slots the mask would wrap round. The loop below has no limit
  // of its own and ends at the key or at an empty slot.
  const size_t mask = w.keys.size() - 1;
  for (size_t i = (size_t)(key ^ key >> 29) & mask;; i = (i + 1) & mask) {
    if (w.keys[i] == key) return true;
    if (w.keys[i] == 0) return false;
  }
}

// Walks the legal moves of the current position. A book move (an entry of
// the position with a weight) gives the position it reaches that weight and
// is followed. A move outside the book is followed when the position it
// reaches has entries of its own: a book made from games keeps the moves of
// one side only where the other lost (polyglot make-book leaves out the
// losing side's moves), and the book goes on behind such a move. That
// position enters the table with a count of 0, which makes no book move of
// the move but keeps the position for the export's walk.
static void import_walk(Import_Walk& w, int depth) {
  const uint64_t key = polyglot_key();
  // Depth is tested first, so a position met at the limit is not marked as expanded and can still
  // be walked when a shorter line reaches it. One already marked is left at once, which ends lines
  // that repeat.
  if (depth >= MAX_WALK_PLIES || !w.expanded.insert(key).second) return;
  legal_movegen();
  // A copy, because the recursion calls legal_movegen for other positions before the loop below is
  // through.
  const std::vector<uint32_t> moves(movelist + stp->first_move, movelist + stp->last_move);
  std::vector<uint16_t> weights(moves.size(), 0);
  const Bin_Entry probe{key, 0, 0xFFFF, 0};
  for (auto it = std::lower_bound(w.entries.begin(), w.entries.end(), probe, entry_less);
       it != w.entries.end() && it->key == key; ++it) {
    if (it->weight == 0) continue;
    // This gives 0 when no legal move fits, and the entry is then passed over. If a move is listed
    // twice, with 30 and 12, the larger weight stands.
    const uint32_t m = find_book_move(it->move);
    for (size_t i = 0; m && i < moves.size(); i++)
      if (moves[i] == m && weights[i] < it->weight) weights[i] = it->weight;
  }
  for (size_t i = 0; i < moves.size(); i++) {
    // most moves lead nowhere in the book: they are not made to find that out
    const bool book_move = weights[i] > 0;
    // key still fits the board here, because each move played in this loop is taken back before
    // the next one is looked at.
    if (!book_move && !has_entries(w, polyglot_key_after(key, moves[i]))) continue;
    if (!playmove(moves[i])) continue;
    // Room is made before the slot is looked up, and e is not used after the recursive call, as
    // deeper levels may grow the table again.
    book_hash.grow_if_full();
    bool found;
    Book_Entry* e = book_hash.address_w(stp->pos_key, found);
    if (e && book_move) {
      // Several moves can lead to one position, which has a single count: reached with weights 40
      // and 25 it ends at 40, in whichever order they come.
      if (e->count < weights[i]) e->count = weights[i];
      w.added++;
    }
    import_walk(w, depth + 1);
    undomove();
  }
}

// Replaces the book in use by the contents of a Polyglot file. It returns false before touching
// the table when the file cannot be opened, holds no whole entry or has none for the initial
// position. Once the snapshot is taken, each way out has to restore and delete it.
bool polyglot_import(const char* name) {
  FILE* f = zolt_fopen(name, "rb");
  if (!f) {
    printf("warning: file %s could not be opened! \n", name);
    return false;
  }
  Import_Walk* w = new Import_Walk;
  unsigned char raw[16];
  while (fread(raw, 1, 16, f) == 16) {
    Bin_Entry e;
    e.key = get_be(raw, 8);
    e.move = (uint16_t)get_be(raw + 8, 2);
    e.weight = (uint16_t)get_be(raw + 10, 2);
    e.learn = (uint32_t)get_be(raw + 12, 4);
    w->entries.push_back(e);
  }
  // The short read that ended the loop has moved the file position past the leftover bytes: 40
  // bytes give two entries and 40 % 16 = 8. This has to be asked before fclose.
  const bool partial = ferror(f) == 0 && ftell(f) % 16 != 0;
  fclose(f);
  if (w->entries.empty()) {
    printf("warning: file %s holds no book entries \n", name);
    delete w;
    return false;
  }
  if (partial) printf("warning: file %s ends in a part of an entry, which is skipped \n", name);
  std::sort(w->entries.begin(), w->entries.end(), entry_less);
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  // the moves are taken from the initial position on: a file without it
  // would replace the book in use by an empty one
  setup_start_position();
  const Bin_Entry start{polyglot_key(), 0, 0xFFFF, 0};
  const auto first = std::lower_bound(w->entries.begin(), w->entries.end(), start, entry_less);
  // When the key is missing, lower_bound gives the next larger one or the end, so both are tested.
  if (first == w->entries.end() || first->key != start.key) {
    printf("warning: file %s holds no move of the initial position; the book is kept \n", name);
    snapshot_restore(*s);
    delete s;
    delete w;
    return false;
  }
  // room for the positions behind moves outside the book too
  size_t want = w->entries.size() + w->entries.size() / 2 + 16;
  if (book_hash_size > (int)want) want = (size_t)book_hash_size;
  book_hash.make((int)want);
  w->added = 0;
  index_keys(*w);
  setup_start_position();
  import_walk(*w, 0);
  // the positions only reached by moves outside the book kept a count of 0
  long bridged = 0;
  // An empty slot has a count of 0 as well; a key word other than 0 tells a position from an empty
  // slot.
  for (uint32_t i = 0; i < book_hash.size; i++)
    if (book_hash.table[i].count == 0 && (book_hash.table[i].key[0] || book_hash.table[i].key[1]))
      bridged++;
  printf("%ld book moves of %d entries imported, %d positions \n", w->added,
         (int)w->entries.size(), (int)book_hash.used);
  if (bridged > 0) printf("%ld of them reached by moves outside the book only \n", bridged);
  snapshot_restore(*s);
  delete s;
  delete w;
  return true;
}

// As a position is expanded once, each of its moves enters entries at most once.
struct Export_Walk {
  std::vector<Bin_Entry> entries;
  std::unordered_set<uint64_t> expanded;
};

// The counterpart of import_walk. It plays each legal move, and where the position reached is in
// the table it records the move under the key of the position before it and goes on from there.
// Other moves are taken back at once, so a position that no chain of table positions joins to the
// initial one is not written.
static void export_walk(Export_Walk& w, int depth) {
  uint64_t key = polyglot_key();
  if (depth >= MAX_WALK_PLIES || !w.expanded.insert(key).second) return;
  legal_movegen();
  std::vector<uint32_t> moves;
  for (int i = stp->first_move; i < stp->last_move; i++) moves.push_back(movelist[i]);
  for (uint32_t m : moves) {
    // Encoded before playmove, while the board shows the position the move belongs to.
    uint16_t pm = polyglot_move(m);
    if (!playmove(m)) continue;
    bool found;
    // The table is searched by the program's own pos_key, under which import_walk enters
    // positions; the Polyglot key serves the file and expanded.
    Book_Entry* e = book_hash.address_r(stp->pos_key, found);
    if (found && e) {
      // the count rides in the learn field until the weights are scaled; a
      // position with a count of 0 has no entry for the move, but the book
      // may go on behind it (an imported book whose moves of one side were
      // left out)
      if (e->count > 0) w.entries.push_back(Bin_Entry{key, pm, 0, e->count});
      export_walk(w, depth + 1);
    }
    undomove();
  }
}

// Writes the book table as a Polyglot file. The whole walk comes first, because scaling needs the
// largest count and sorting needs the final weights. Returns false when there is no table or the
// file could not be completed.
bool polyglot_export(const char* name) {
  if (!book_hash.allocated) {
    printf("warning: there is no book to write \n");
    return false;
  }
  Export_Walk* w = new Export_Walk;
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  setup_start_position();
  export_walk(*w, 0);
  snapshot_restore(*s);
  delete s;
  uint32_t most = 1;
  for (const Bin_Entry& e : w->entries) most = std::max(most, e.learn);
  for (Bin_Entry& e : w->entries) {
    // A weight has 16 bits. Counts that fit are written as they are; otherwise the largest becomes
    // 65535 and the rest shrink with it, so with a largest count of 200000 a count of 50000
    // becomes 16383. The product is taken in 64 bits, as 200000 * 65535 does not fit into 32.
    uint64_t weight = most > 0xFFFF ? (uint64_t)e.learn * 0xFFFF / most : e.learn;
    // Scaling can bring a small count down to 0, as 1 * 65535 / 200000 does. Import passes over a
    // weight of 0, so such a move is kept with 1.
    e.weight = (uint16_t)(weight < 1 ? 1 : weight);
    e.learn = 0;
  }
  // Polyglot books are ordered by key so that a reader can find a position by bisection.
  std::sort(w->entries.begin(), w->entries.end(), entry_less);
  // the new file replaces the old one only once it is complete
  Atomic_File out;
  bool ok = out.open(name);
  for (size_t i = 0; ok && i < w->entries.size(); i++) {
    const Bin_Entry& e = w->entries[i];
    unsigned char raw[16];
    put_be(raw, e.key, 8);
    put_be(raw + 8, e.move, 2);
    put_be(raw + 10, e.weight, 2);
    put_be(raw + 12, e.learn, 4);
    if (fwrite(raw, 1, 16, out.stream()) != 16) ok = false;
  }
  // a failed write is told by the commit, with its reason
  ok = out.is_open() && out.commit();
  if (ok)
    printf("%d book entries written \n", (int)w->entries.size());
  else
    report_unwritten(name, out.error_number());
  delete w;
  return ok;
}
