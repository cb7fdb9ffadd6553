/*
 * Finds colour data for a camera by its name, in two independent lookups over constant tables: one
 * for a profile, one for a matrix that replaces the library's. Both go through `LongestMatch`,
 * which takes a table with numbers, a list of names without any, and a test; profiles must match
 * the start of the camera key, overrides any part of it. A name on the list blocks a shorter match
 * in the table, so a new row may call for new names there. `ApplyCameraMatrixOverrides` checks its
 * choice and falls back to a ProPhoto matrix. Nothing here changes at run time.
 */
#include "raw/color/CameraCalibration.h"

namespace {

// clang-format off
constexpr CameraProfile kProfiles[] = {
    {"Canon EOS 5D Mark III",
     {{0.7234F, -0.1413F, -0.0600F,   -0.3631F, 1.1150F, 0.2850F,   -0.0382F, 0.1335F, 0.6437F}},
     {{0.7868F, 0.0092F, 0.1683F, 0,   0.2291F, 0.8615F, -0.0906F, 0,   0.0027F, -0.4752F, 1.2976F, 0}},
     {{0.7637F, 0.0805F, 0.1201F, 0,   0.2649F, 0.9179F, -0.1828F, 0,   0.0137F, -0.2456F, 1.0570F, 0}},
     false},
    {"Canon EOS 450D",
     {{0.6695F, -0.1429F, -0.0292F,   -0.5762F, 1.2807F, 0.3334F,   -0.1021F, 0.1790F, 0.7442F}},
     {{0.8130F, 0.0233F, 0.1280F, 0,   0.3593F, 0.7378F, -0.0971F, 0,   0.0840F, -0.4092F, 1.1503F, 0}},
     {{0.8201F, 0.0265F, 0.1177F, 0,   0.3948F, 0.7616F, -0.1564F, 0,   0.0523F, -0.1968F, 0.9696F, 0}},
     true},

    // Profiles for standard light A and D65 of the Debian package rawtherapee-data; the matrices for D65 come from
    // LibRaw or from the overrides below.
    {"Canon EOS 650D",
     {{0.6985F, -0.1611F, -0.0397F,   -0.3596F, 1.0749F, 0.3295F,   -0.0349F, 0.1136F, 0.6512F}},
     {{0.6944F, 0.1284F, 0.1415F, 0,   0.2525F, 0.7060F, 0.0415F, 0,   0.0030F, 0.0002F, 0.8219F, 0}},
     {{0.6620F, 0.1219F, 0.1805F, 0,   0.3010F, 0.6449F, 0.0541F, 0,   0.0008F, 0.0038F, 0.8205F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 650D.dcp"},
    {"Canon EOS 6D",
     {{0.7546F, -0.1435F, -0.0929F,   -0.3846F, 1.1488F, 0.2692F,   -0.0332F, 0.1209F, 0.6370F}},
     {{0.6937F, 0.1281F, 0.1425F, 0,   0.2857F, 0.6739F, 0.0403F, 0,   0.0006F, 0.0046F, 0.8199F, 0}},
     {{0.6879F, 0.1257F, 0.1506F, 0,   0.2991F, 0.6567F, 0.0442F, 0,   0.0121F, 0.0239F, 0.7891F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 6D.dcp"},
    {"Canon EOS 7D",
     {{1.1620F, -0.6350F, 0.0005F,   -0.2558F, 1.0146F, 0.2813F,   0.0024F, 0.0858F, 0.6926F}},
     {{0.6481F, 0.1249F, 0.1914F, 0,   0.2877F, 0.6542F, 0.0581F, 0,   0.0001F, 0.0149F, 0.8101F, 0}},
     {{0.6481F, 0.1249F, 0.1914F, 0,   0.2877F, 0.6542F, 0.0581F, 0,   0.0001F, 0.0149F, 0.8101F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 7D.dcp"},
    {"Canon EOS 20D",
     {{0.7565F, -0.1680F, -0.0264F,   -0.6544F, 1.3839F, 0.2995F,   -0.0965F, 0.1349F, 0.7631F}},
     {{0.6420F, 0.1377F, 0.1846F, 0,   0.2789F, 0.6656F, 0.0555F, 0,   0.0010F, 0.0037F, 0.8204F, 0}},
     {{0.6420F, 0.1377F, 0.1846F, 0,   0.2789F, 0.6656F, 0.0555F, 0,   0.0010F, 0.0037F, 0.8204F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 20D.dcp"},
    {"Canon EOS 40D",
     {{0.7104F, -0.1999F, -0.0206F,   -0.6030F, 1.3278F, 0.3074F,   -0.1017F, 0.1619F, 0.7410F}},
     {{0.6364F, 0.1238F, 0.2040F, 0,   0.2963F, 0.6405F, 0.0632F, 0,   0.0001F, 0.0561F, 0.7689F, 0}},
     {{0.6364F, 0.1238F, 0.2040F, 0,   0.2963F, 0.6405F, 0.0632F, 0,   0.0001F, 0.0561F, 0.7689F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 40D.dcp"},
    {"Canon EOS 50D",
     {{0.5852F, -0.0578F, -0.0042F,   -0.4691F, 1.1696F, 0.3427F,   -0.0886F, 0.2323F, 0.6879F}},
     {{0.6689F, 0.1212F, 0.1742F, 0,   0.3123F, 0.6359F, 0.0518F, 0,   0.0001F, 0.0072F, 0.8178F, 0}},
     {{0.6689F, 0.1212F, 0.1742F, 0,   0.3123F, 0.6359F, 0.0518F, 0,   0.0001F, 0.0072F, 0.8178F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 50D.dcp"},
    {"Canon EOS 60D",
     {{0.7428F, -0.1897F, -0.0491F,   -0.3505F, 1.0963F, 0.2929F,   -0.0337F, 0.1242F, 0.6413F}},
     {{0.6674F, 0.1366F, 0.1603F, 0,   0.2410F, 0.7123F, 0.0467F, 0,   0.0002F, 0.0004F, 0.8245F, 0}},
     {{0.6462F, 0.1195F, 0.1986F, 0,   0.3067F, 0.6326F, 0.0607F, 0,   0.0001F, 0.0014F, 0.8236F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 60D.dcp"},
    {"Canon EOS 400D",
     {{0.7623F, -0.2223F, -0.0640F,   -0.6443F, 1.3442F, 0.3359F,   -0.0678F, 0.0954F, 0.7621F}},
     {{0.6784F, 0.1250F, 0.1610F, 0,   0.2582F, 0.6948F, 0.0470F, 0,   0.0009F, 0.0002F, 0.8240F, 0}},
     {{0.6266F, 0.1159F, 0.2217F, 0,   0.2910F, 0.6400F, 0.0690F, 0,   0.0003F, 0.0020F, 0.8229F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 400D.dcp"},
    {"Canon EOS 600D",
     {{0.7164F, -0.1916F, -0.0431F,   -0.3361F, 1.0600F, 0.3200F,   -0.0272F, 0.1058F, 0.6442F}},
     {{0.7242F, 0.1286F, 0.1115F, 0,   0.2763F, 0.6941F, 0.0296F, 0,   0.0055F, 0.0092F, 0.8104F, 0}},
     {{0.6656F, 0.1160F, 0.1826F, 0,   0.2748F, 0.6697F, 0.0555F, 0,   0.0261F, 0.0409F, 0.7581F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 600D.dcp"},
    {"Canon EOS 7D Mark II",
     {{0.7795F, -0.2196F, -0.0251F,   -0.3391F, 1.0273F, 0.3632F,   -0.0373F, 0.1283F, 0.6613F}},
     {{0.6506F, 0.1213F, 0.1924F, 0,   0.3057F, 0.6359F, 0.0584F, 0,   0.0001F, 0.0069F, 0.8181F, 0}},
     {{0.6506F, 0.1213F, 0.1924F, 0,   0.3057F, 0.6359F, 0.0584F, 0,   0.0001F, 0.0069F, 0.8181F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon EOS 7D Mark II.dcp"},
    {"Canon PowerShot G7 X",
     {{1.1125F, -0.5937F, 0.0355F,   -0.2979F, 1.0926F, 0.2360F,   -0.0116F, 0.0835F, 0.6064F}},
     {{0.6672F, 0.1643F, 0.1328F, 0,   0.2659F, 0.6962F, 0.0379F, 0,   0.0024F, 0.0604F, 0.7623F, 0}},
     {{0.6336F, 0.1320F, 0.1987F, 0,   0.2492F, 0.6901F, 0.0607F, 0,   0.0001F, 0.0105F, 0.8145F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon PowerShot G7 X.dcp"},
    {"Canon PowerShot G1 X Mark II",
     {{2.1681F, -1.3720F, 0.0132F,   -0.9289F, 1.9752F, 0.3870F,   -0.1141F, 0.2069F, 0.7967F}},
     {{0.6459F, 0.2053F, 0.1131F, 0,   0.2340F, 0.7345F, 0.0315F, 0,   0.0002F, 0.1236F, 0.7014F, 0}},
     {{0.6400F, 0.1538F, 0.1705F, 0,   0.2895F, 0.6599F, 0.0506F, 0,   0.0028F, 0.0005F, 0.8218F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon PowerShot G1 X Mark II.dcp"},
    {"Canon PowerShot S110",
     {{0.9063F, -0.4110F, 0.0240F,   -0.2713F, 0.9326F, 0.3987F,   0.0140F, 0.0247F, 0.4262F}},
     {{0.6454F, 0.1237F, 0.1952F, 0,   0.3123F, 0.6284F, 0.0593F, 0,   0.0001F, 0.0022F, 0.8228F, 0}},
     {{0.6454F, 0.1237F, 0.1952F, 0,   0.3123F, 0.6284F, 0.0593F, 0,   0.0001F, 0.0022F, 0.8228F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon PowerShot S110.dcp"},
    {"Canon PowerShot S120",
     {{1.0392F, -0.5112F, 0.0132F,   -0.2477F, 1.0648F, 0.2109F,   -0.0488F, 0.1587F, 0.5753F}},
     {{0.6769F, 0.1388F, 0.1486F, 0,   0.2537F, 0.7024F, 0.0439F, 0,   0.0002F, 0.1078F, 0.7172F, 0}},
     {{0.6608F, 0.1251F, 0.1783F, 0,   0.2893F, 0.6575F, 0.0533F, 0,   0.0001F, 0.0061F, 0.8189F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Canon PowerShot S120.dcp"},
    {"Nikon COOLPIX P7800",
     {{1.1837F, -0.6034F, 0.0378F,   -0.1762F, 0.9255F, 0.2962F,   0.0124F, 0.0748F, 0.5931F}},
     {{0.6824F, 0.1422F, 0.1397F, 0,   0.2547F, 0.7056F, 0.0398F, 0,   0.0013F, 0.0321F, 0.7918F, 0}},
     {{0.6384F, 0.1356F, 0.1903F, 0,   0.2539F, 0.6883F, 0.0579F, 0,   0.0007F, 0.0020F, 0.8224F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON COOLPIX P7800.dcp"},
    {"Nikon D80",
     {{0.9875F, -0.3671F, -0.0203F,   -0.7719F, 1.5276F, 0.2626F,   -0.0648F, 0.0723F, 0.8706F}},
     {{0.6883F, 0.1332F, 0.1428F, 0,   0.2721F, 0.6875F, 0.0404F, 0,   0.0002F, 0.0055F, 0.8194F, 0}},
     {{0.6845F, 0.1271F, 0.1526F, 0,   0.3223F, 0.6338F, 0.0439F, 0,   0.0004F, 0.0020F, 0.8227F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D80.dcp"},
    {"Nikon D70s",
     {{0.9505F, -0.4311F, 0.0220F,   -0.6712F, 1.4078F, 0.2902F,   -0.0318F, 0.0420F, 0.7267F}},
     {{0.7291F, 0.1314F, 0.1039F, 0,   0.3165F, 0.6552F, 0.0283F, 0,   0.0005F, 0.1484F, 0.6763F, 0}},
     {{0.6362F, 0.1279F, 0.2002F, 0,   0.2760F, 0.6628F, 0.0612F, 0,   0.0004F, 0.0079F, 0.8168F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D70s.dcp"},
    {"Nikon D50",
     {{0.9505F, -0.4311F, 0.0220F,   -0.6712F, 1.4078F, 0.2902F,   -0.0318F, 0.0420F, 0.7267F}},
     {{0.7056F, 0.1326F, 0.1261F, 0,   0.2908F, 0.6748F, 0.0344F, 0,   0.0002F, 0.0082F, 0.8167F, 0}},
     {{0.6635F, 0.1220F, 0.1787F, 0,   0.3204F, 0.6261F, 0.0535F, 0,   0.0004F, 0.0116F, 0.8131F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D50.dcp"},
    {"Nikon D800",
     {{1.4625F, -0.6540F, 0.0067F,   -0.7353F, 1.7555F, 0.4091F,   -0.2023F, 0.2557F, 1.0220F}},
     {{0.6317F, 0.1775F, 0.1551F, 0,   0.2571F, 0.6959F, 0.0470F, 0,   0.0002F, 0.1121F, 0.7128F, 0}},
     {{0.6633F, 0.1223F, 0.1787F, 0,   0.3041F, 0.6425F, 0.0534F, 0,   0.0001F, 0.0062F, 0.8189F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D800.dcp"},
    {"Nikon D800E",
     {{0.8437F, -0.3046F, 0.0228F,   -0.3970F, 1.0927F, 0.3516F,   -0.0444F, 0.1049F, 0.8250F}},
     {{0.6848F, 0.1281F, 0.1515F, 0,   0.2473F, 0.7084F, 0.0443F, 0,   0.0002F, 0.0032F, 0.8217F, 0}},
     {{0.6517F, 0.1303F, 0.1823F, 0,   0.2862F, 0.6590F, 0.0548F, 0,   0.0016F, 0.0119F, 0.8116F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D800E.dcp"},
    {"Nikon D810",
     {{1.0354F, -0.4532F, 0.0031F,   -0.5168F, 1.2906F, 0.2518F,   -0.0733F, 0.1407F, 0.8361F}},
     {{0.6702F, 0.1314F, 0.1627F, 0,   0.2625F, 0.6900F, 0.0475F, 0,   0.0002F, 0.0007F, 0.8242F, 0}},
     {{0.6786F, 0.1195F, 0.1662F, 0,   0.3230F, 0.6282F, 0.0489F, 0,   0.0001F, 0.0053F, 0.8197F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D810.dcp"},
    {"Nikon D750",
     {{1.0019F, -0.4200F, -0.0032F,   -0.4773F, 1.2481F, 0.2572F,   -0.0643F, 0.1409F, 0.8486F}},
     {{0.6961F, 0.1322F, 0.1360F, 0,   0.2707F, 0.6911F, 0.0382F, 0,   0.0002F, 0.0225F, 0.8024F, 0}},
     {{0.6370F, 0.1254F, 0.2019F, 0,   0.2836F, 0.6543F, 0.0621F, 0,   0.0001F, 0.0315F, 0.7935F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D750.dcp"},
    {"Nikon D700",
     {{0.9336F, -0.3405F, 0.0014F,   -0.7321F, 1.4779F, 0.2764F,   -0.0914F, 0.1171F, 0.8248F}},
     {{0.6765F, 0.1457F, 0.1421F, 0,   0.2540F, 0.7052F, 0.0408F, 0,   0.0007F, 0.0473F, 0.7771F, 0}},
     {{0.6751F, 0.1233F, 0.1659F, 0,   0.3041F, 0.6471F, 0.0488F, 0,   0.0001F, 0.0082F, 0.8168F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D700.dcp"},
    {"Nikon D600",
     {{0.8508F, -0.2966F, 0.0171F,   -0.3991F, 1.0849F, 0.3635F,   -0.0467F, 0.1053F, 0.8072F}},
     {{0.6456F, 0.1374F, 0.1813F, 0,   0.2689F, 0.6767F, 0.0543F, 0,   0.0001F, 0.0018F, 0.8232F, 0}},
     {{0.5549F, 0.1477F, 0.2618F, 0,   0.3228F, 0.5942F, 0.0830F, 0,   0.0035F, 0.0002F, 0.8214F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D600.dcp"},
    {"Nikon D610",
     {{1.5102F, -0.6246F, -0.0626F,   -0.7023F, 1.7129F, 0.4275F,   -0.1566F, 0.2235F, 1.0255F}},
     {{0.5713F, 0.2146F, 0.1783F, 0,   0.2563F, 0.6890F, 0.0548F, 0,   0.0002F, 0.1171F, 0.7078F, 0}},
     {{0.6500F, 0.1239F, 0.1903F, 0,   0.2974F, 0.6449F, 0.0577F, 0,   0.0001F, 0.0124F, 0.8126F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D610.dcp"},
    {"Nikon D7100",
     {{1.5644F, -0.7858F, -0.0430F,   -0.7620F, 1.7914F, 0.3900F,   -0.1249F, 0.1454F, 0.8952F}},
     {{0.6254F, 0.1827F, 0.1562F, 0,   0.3120F, 0.6394F, 0.0486F, 0,   0.0002F, 0.0798F, 0.7452F, 0}},
     {{0.6131F, 0.1270F, 0.2242F, 0,   0.2927F, 0.6375F, 0.0698F, 0,   0.0008F, 0.0010F, 0.8233F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D7100.dcp"},
    {"Nikon D5000",
     {{0.8437F, -0.2581F, 0.0132F,   -0.6948F, 1.4143F, 0.3100F,   -0.1215F, 0.1778F, 0.8300F}},
     {{0.6761F, 0.1360F, 0.1522F, 0,   0.2861F, 0.6692F, 0.0447F, 0,   0.0002F, 0.0252F, 0.7997F, 0}},
     {{0.6811F, 0.1201F, 0.1631F, 0,   0.3236F, 0.6286F, 0.0479F, 0,   0.0001F, 0.0133F, 0.8117F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D5000.dcp"},
    {"Nikon D5300",
     {{1.5305F, -0.7524F, 0.0545F,   -0.7529F, 1.8058F, 0.3212F,   -0.1448F, 0.2033F, 0.9938F}},
     {{0.6674F, 0.1309F, 0.1660F, 0,   0.2655F, 0.6847F, 0.0498F, 0,   0.0040F, 0.0744F, 0.7467F, 0}},
     {{0.6601F, 0.1211F, 0.1831F, 0,   0.2992F, 0.6454F, 0.0554F, 0,   0.0022F, 0.0040F, 0.8189F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D5300.dcp"},
    {"Nikon D300",
     {{1.0354F, -0.3401F, 0.0054F,   -0.7111F, 1.4628F, 0.2702F,   -0.1350F, 0.2011F, 0.8528F}},
     {{0.6938F, 0.1298F, 0.1407F, 0,   0.2830F, 0.6773F, 0.0398F, 0,   0.0002F, 0.0133F, 0.8116F, 0}},
     {{0.6929F, 0.1219F, 0.1495F, 0,   0.3256F, 0.6316F, 0.0428F, 0,   0.0001F, 0.0014F, 0.8236F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/NIKON D300.dcp"},
    {"Olympus E-510",
     {{0.9871F, -0.3613F, -0.0344F,   -0.6469F, 1.4130F, 0.2555F,   -0.1000F, 0.1613F, 0.7810F}},
     {{0.6664F, 0.1455F, 0.1524F, 0,   0.2655F, 0.6896F, 0.0449F, 0,   0.0002F, 0.0279F, 0.7971F, 0}},
     {{0.6369F, 0.1244F, 0.2030F, 0,   0.2909F, 0.6469F, 0.0623F, 0,   0.0001F, 0.0075F, 0.8175F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/OLYMPUS E-510.dcp"},
    {"Olympus E-M10",
     {{0.9033F, -0.3597F, 0.0260F,   -0.2351F, 0.9700F, 0.3111F,   -0.0181F, 0.0807F, 0.5838F}},
     {{0.7003F, 0.1398F, 0.1243F, 0,   0.2528F, 0.7130F, 0.0342F, 0,   0.0006F, 0.0170F, 0.8075F, 0}},
     {{0.6331F, 0.1590F, 0.1722F, 0,   0.2285F, 0.7200F, 0.0515F, 0,   0.0043F, 0.0295F, 0.7913F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/OLYMPUS E-M10.dcp"},
    {"Panasonic DMC-FZ1000",
     {{0.8393F, -0.3595F, -0.0084F,   -0.3960F, 1.1894F, 0.2333F,   -0.0445F, 0.1208F, 0.6062F}},
     {{0.6394F, 0.1518F, 0.1730F, 0,   0.2341F, 0.7140F, 0.0519F, 0,   0.0006F, 0.0388F, 0.7856F, 0}},
     {{0.6488F, 0.1275F, 0.1880F, 0,   0.2709F, 0.6724F, 0.0568F, 0,   0.0004F, 0.0067F, 0.8180F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Panasonic DMC-FZ1000.dcp"},
    {"Panasonic DMC-GX7",
     {{0.8239F, -0.3692F, 0.0251F,   -0.3913F, 1.1077F, 0.3267F,   -0.0631F, 0.1486F, 0.7468F}},
     {{0.6816F, 0.1325F, 0.1502F, 0,   0.2480F, 0.7087F, 0.0432F, 0,   0.0031F, 0.0002F, 0.8218F, 0}},
     {{0.6399F, 0.1246F, 0.1998F, 0,   0.2867F, 0.6524F, 0.0610F, 0,   0.0007F, 0.0051F, 0.8193F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Panasonic DMC-GX7.dcp"},
    {"Sony DSLR-A580",
     {{0.6031F, -0.1780F, -0.0178F,   -0.4219F, 1.1316F, 0.3336F,   -0.0501F, 0.1133F, 0.7046F}},
     {{0.6758F, 0.1361F, 0.1524F, 0,   0.2472F, 0.7089F, 0.0438F, 0,   0.0004F, 0.0006F, 0.8242F, 0}},
     {{0.7338F, 0.1344F, 0.0960F, 0,   0.3613F, 0.6152F, 0.0235F, 0,   0.0052F, 0.0024F, 0.8175F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/SONY DSLR-A580.dcp"},
    {"Sony SLT-A55",
     {{0.6031F, -0.1780F, -0.0178F,   -0.4219F, 1.1316F, 0.3336F,   -0.0501F, 0.1133F, 0.7046F}},
     {{0.7542F, 0.1047F, 0.1054F, 0,   0.2607F, 0.8570F, -0.1177F, 0,   0.0421F, -0.3315F, 1.1145F, 0}},
     {{0.7302F, 0.2887F, -0.0546F, 0,   0.2850F, 1.0246F, -0.3096F, 0,   0.0094F, -0.1408F, 0.9565F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Sony SLT-A55V.dcp"},
    {"Sony SLT-A99",
     {{0.6637F, -0.2083F, -0.0145F,   -0.4384F, 1.1498F, 0.3308F,   -0.0459F, 0.1154F, 0.7567F}},
     {{0.6633F, 0.1230F, 0.1779F, 0,   0.3000F, 0.6469F, 0.0531F, 0,   0.0001F, 0.0031F, 0.8219F, 0}},
     {{0.6633F, 0.1230F, 0.1779F, 0,   0.3000F, 0.6469F, 0.0531F, 0,   0.0001F, 0.0031F, 0.8219F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/SONY SLT-A99V.dcp"},
    {"Sony ILCE-6000",
     {{0.6123F, -0.1803F, -0.0213F,   -0.4145F, 1.1075F, 0.3541F,   -0.0410F, 0.0927F, 0.7033F}},
     {{0.6862F, 0.1499F, 0.1282F, 0,   0.2589F, 0.7055F, 0.0356F, 0,   0.0013F, 0.0407F, 0.7831F, 0}},
     {{0.6756F, 0.1267F, 0.1620F, 0,   0.2884F, 0.6643F, 0.0473F, 0,   0.0001F, 0.0019F, 0.8231F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/SONY ILCE-6000.dcp"},
    {"Pentax K10D",
     {{1.1265F, -0.4575F, 0.0053F,   -0.7434F, 1.5034F, 0.2587F,   -0.0579F, 0.0654F, 0.9625F}},
     {{0.6626F, 0.1462F, 0.1555F, 0,   0.2939F, 0.6602F, 0.0459F, 0,   0.0002F, 0.0696F, 0.7553F, 0}},
     {{0.6510F, 0.1298F, 0.1835F, 0,   0.3180F, 0.6260F, 0.0561F, 0,   0.0070F, 0.0106F, 0.8075F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/PENTAX K10D.dcp"},
    {"Pentax K-3",
     {{0.7563F, -0.2503F, 0.0192F,   -0.3939F, 1.1072F, 0.3304F,   -0.0650F, 0.1456F, 0.6954F}},
     {{0.6611F, 0.1356F, 0.1676F, 0,   0.2420F, 0.7085F, 0.0495F, 0,   0.0002F, 0.0128F, 0.8121F, 0}},
     {{0.6350F, 0.1219F, 0.2074F, 0,   0.2949F, 0.6415F, 0.0637F, 0,   0.0001F, 0.0004F, 0.8246F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/RICOH PENTAX K-3.dcp"},
    {"Pentax K-50",
     {{1.6372F, -0.8997F, 0.0330F,   -0.7457F, 1.7329F, 0.5052F,   -0.0777F, 0.1042F, 0.9203F}},
     {{0.7106F, 0.1421F, 0.1116F, 0,   0.2629F, 0.7074F, 0.0298F, 0,   0.0002F, 0.0516F, 0.7733F, 0}},
     {{0.6614F, 0.1254F, 0.1775F, 0,   0.3057F, 0.6414F, 0.0529F, 0,   0.0001F, 0.0033F, 0.8217F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/PENTAX K-50.dcp"},
    {"Pentax K-5",
     {{0.9493F, -0.4073F, -0.0132F,   -0.3494F, 1.0561F, 0.3404F,   -0.0284F, 0.0837F, 0.6835F}},
     {{0.6303F, 0.1391F, 0.1949F, 0,   0.2493F, 0.6915F, 0.0592F, 0,   0.0001F, 0.0016F, 0.8234F, 0}},
     {{0.6303F, 0.1391F, 0.1949F, 0,   0.2493F, 0.6915F, 0.0592F, 0,   0.0001F, 0.0016F, 0.8234F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/PENTAX K-5.dcp"},
    {"Pentax K-5 II",
     {{0.8960F, -0.3794F, 0.0097F,   -0.3631F, 1.0692F, 0.3405F,   -0.0297F, 0.0795F, 0.7225F}},
     {{0.6494F, 0.1587F, 0.1561F, 0,   0.2360F, 0.7178F, 0.0462F, 0,   0.0016F, 0.0125F, 0.8110F, 0}},
     {{0.6314F, 0.1311F, 0.2018F, 0,   0.2808F, 0.6573F, 0.0619F, 0,   0.0022F, 0.0101F, 0.8128F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/PENTAX K-5 II.dcp"},
    {"Fujifilm F600EXR",
     {{1.4143F, -0.6562F, -0.0590F,   -0.2896F, 1.0673F, 0.2569F,   0.0255F, 0.0893F, 0.5002F}},
     {{0.6969F, 0.1257F, 0.1417F, 0,   0.3081F, 0.6515F, 0.0405F, 0,   0.0005F, 0.0360F, 0.7886F, 0}},
     {{0.6264F, 0.1296F, 0.2084F, 0,   0.2955F, 0.6400F, 0.0645F, 0,   0.0014F, 0.0244F, 0.7993F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/FUJIFILM FinePix F600EXR.dcp"},
    {"Fujifilm X100S",
     {{1.2147F, -0.6103F, -0.0062F,   -0.2748F, 1.0145F, 0.3036F,   -0.0222F, 0.1111F, 0.7347F}},
     {{0.6624F, 0.1357F, 0.1661F, 0,   0.2436F, 0.7072F, 0.0492F, 0,   0.0002F, 0.0326F, 0.7923F, 0}},
     {{0.6218F, 0.1298F, 0.2126F, 0,   0.2626F, 0.6716F, 0.0657F, 0,   0.0016F, 0.0026F, 0.8209F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/FUJIFILM X100S.dcp"},
    {"Fujifilm X100T",
     {{1.2147F, -0.6103F, -0.0062F,   -0.2748F, 1.0145F, 0.3036F,   -0.0222F, 0.1111F, 0.7347F}},
     {{0.6444F, 0.1428F, 0.1771F, 0,   0.2334F, 0.7136F, 0.0530F, 0,   0.0002F, 0.0058F, 0.8191F, 0}},
     {{0.6064F, 0.1304F, 0.2275F, 0,   0.2509F, 0.6778F, 0.0713F, 0,   0.0001F, 0.0316F, 0.7934F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/FUJIFILM X100T.dcp"},
    {"Fujifilm X-E1",
     {{1.3755F, -0.7675F, -0.0306F,   -0.2913F, 1.0641F, 0.2628F,   -0.0295F, 0.1037F, 0.7126F}},
     {{0.6555F, 0.1607F, 0.1481F, 0,   0.2576F, 0.6990F, 0.0435F, 0,   0.0002F, 0.0592F, 0.7657F, 0}},
     {{0.5961F, 0.1324F, 0.2358F, 0,   0.2589F, 0.6669F, 0.0743F, 0,   0.0001F, 0.0261F, 0.7989F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Fujifilm X-E1.dcp"},
    {"Fujifilm X-S1",
     {{1.5085F, -0.8567F, 0.0639F,   -0.3644F, 1.1226F, 0.2773F,   0.0352F, 0.0518F, 0.5791F}},
     {{0.7058F, 0.1329F, 0.1255F, 0,   0.3298F, 0.6357F, 0.0345F, 0,   0.0023F, 0.0266F, 0.7962F, 0}},
     {{0.6269F, 0.1303F, 0.2072F, 0,   0.2938F, 0.6422F, 0.0640F, 0,   0.0001F, 0.0168F, 0.8082F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/FUJIFILM X-S1.dcp"},
    {"Fujifilm X-E2",
     {{1.3755F, -0.7675F, -0.0306F,   -0.2913F, 1.0641F, 0.2628F,   -0.0295F, 0.1037F, 0.7126F}},
     {{0.6555F, 0.1607F, 0.1481F, 0,   0.2576F, 0.6990F, 0.0435F, 0,   0.0002F, 0.0592F, 0.7657F, 0}},
     {{0.5961F, 0.1324F, 0.2358F, 0,   0.2589F, 0.6669F, 0.0743F, 0,   0.0001F, 0.0261F, 0.7989F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/Fujifilm X-E2.dcp"},
    {"Fujifilm X-T1",
     {{1.2670F, -0.6600F, 0.0088F,   -0.2824F, 1.0665F, 0.2495F,   -0.0842F, 0.1988F, 0.7109F}},
     {{0.6769F, 0.1355F, 0.1519F, 0,   0.2447F, 0.7117F, 0.0436F, 0,   0.0002F, 0.0012F, 0.8237F, 0}},
     {{0.5767F, 0.1403F, 0.2473F, 0,   0.2496F, 0.6721F, 0.0783F, 0,   0.0001F, 0.0195F, 0.8055F, 0}},
     false,
     "rawtherapee-data: dcpprofiles/FUJIFILM X-T1.dcp"},
};

// One set of numbers for two bodies, the A7R and the A7S, so that a change reaches both rows of
// `kOverrides`; the plain A7 has numbers of its own. The absolute values add up to 3.9103, well
// inside the range of 1 to 100 that `IsPlausible` accepts.
constexpr CameraMatrix kSonyA7R{{0.4913F, -0.0541F, -0.0202F,   -0.6130F, 1.3513F, 0.2906F,   -0.1564F, 0.2151F, 0.7183F}};

// Row order matters only between matching names of equal length. `Olympus E-M10` contains `Olympus
// E-M1`, and the key of an E-M10 still gets its own row, since that name is longer. Nine numbers
// fill three rows of three and leave the rest of the matrix zero; the PowerShot 600 has twelve, a
// fourth row. Before a row is added, look for cameras whose names contain the new name: each needs
// a row here or an entry in `kOverridesWithoutNumbers`, or it takes the new numbers.
constexpr CameraMatrixOverride kOverrides[] = {
    {"Canon PowerShot A460", {{1.2513F, -0.4407F, -0.1242F,   -0.2680F, 1.0276F, 0.2405F,   -0.0878F, 0.2215F, 0.4734F}}},
    {"Canon PowerShot 600", {{-0.3822F, 1.0019F, 0.1311F,   0.4085F, -0.0157F, 0.3386F,
                              -0.5341F, 1.0829F, 0.4812F,   -0.1969F, 1.0969F, 0.1126F}}},
    {"Sony ILCE-A7", {{0.5271F, -0.0712F, -0.0347F,   -0.6153F, 1.3653F, 0.2763F,   -0.1601F, 0.2366F, 0.7242F}}},
    {"Sony ILCE-A7R", kSonyA7R},
    {"Sony ILCE-A7S", kSonyA7R},

    // Daylight matrices of the Debian package rawtherapee-data: its camera constants, else the profile's matrix for
    // D65.
    {"Canon PowerShot S120", {{0.6941F, -0.1164F, -0.0857F,   -0.3825F, 1.1597F, 0.2534F,   -0.0416F, 0.1540F, 0.6039F}}, "rawtherapee-data: camconst.json"},
    {"Canon PowerShot SX60 HS", {{1.3161F, -0.5451F, -0.1344F,   -0.1989F, 1.0653F, 0.1531F,   -0.0047F, 0.1271F, 0.4955F}}, "rawtherapee-data: camconst.json"},
    {"Canon EOS 7D Mark II", {{0.7268F, -0.1082F, -0.0969F,   -0.4186F, 1.1839F, 0.2663F,   -0.0825F, 0.2029F, 0.5839F}}, "rawtherapee-data: camconst.json"},
    {"Canon EOS 60Da", {{1.7492F, -0.7240F, -0.2023F,   -0.1791F, 1.0323F, 0.1701F,   -0.0186F, 0.1329F, 0.5406F}}, "rawtherapee-data: camconst.json"},
    {"Canon EOS 1200D", {{0.6461F, -0.0907F, -0.0882F,   -0.4300F, 1.2184F, 0.2378F,   -0.0819F, 0.1944F, 0.5931F}}, "rawtherapee-data: camconst.json"},
    {"Canon PowerShot G1 X Mark II", {{0.7378F, -0.1255F, -0.1043F,   -0.4088F, 1.2251F, 0.2048F,   -0.0876F, 0.1946F, 0.5805F}}, "rawtherapee-data: camconst.json"},
    {"Canon PowerShot G7 X", {{0.9602F, -0.3823F, -0.0937F,   -0.2984F, 1.1495F, 0.1675F,   -0.0407F, 0.1414F, 0.5049F}}, "rawtherapee-data: camconst.json"},
    {"Samsung NX1", {{1.0686F, -0.4042F, -0.1052F,   -0.3595F, 1.3238F, 0.0276F,   -0.0464F, 0.1259F, 0.5931F}}, "rawtherapee-data: camconst.json"},
    {"Sony DSC-RX1R", {{0.6344F, -0.1612F, -0.0462F,   -0.4863F, 1.2477F, 0.2681F,   -0.0865F, 0.1786F, 0.6899F}}, "rawtherapee-data: camconst.json"},
    {"Sony DSC-RX100M3", {{0.6596F, -0.2079F, -0.0562F,   -0.4782F, 1.3016F, 0.1933F,   -0.0970F, 0.1581F, 0.5181F}}, "rawtherapee-data: camconst.json"},
    {"Sony ILCE-3000", {{0.5991F, -0.1456F, -0.0455F,   -0.4764F, 1.2135F, 0.2980F,   -0.0707F, 0.1424F, 0.6701F}}, "rawtherapee-data: camconst.json"},
    {"Sony ILCE-5000", {{0.5991F, -0.1456F, -0.0455F,   -0.4764F, 1.2135F, 0.2980F,   -0.0707F, 0.1424F, 0.6701F}}, "rawtherapee-data: camconst.json"},
    {"Sony ILCE-6000", {{0.5991F, -0.1456F, -0.0455F,   -0.4764F, 1.2135F, 0.2980F,   -0.0707F, 0.1424F, 0.6701F}}, "rawtherapee-data: camconst.json"},
    {"Sony ILCE-5100", {{0.5991F, -0.1456F, -0.0455F,   -0.4764F, 1.2135F, 0.2980F,   -0.0707F, 0.1424F, 0.6701F}}, "rawtherapee-data: camconst.json"},
    {"Sony ILCE-QX1", {{0.5991F, -0.1456F, -0.0455F,   -0.4764F, 1.2135F, 0.2980F,   -0.0707F, 0.1424F, 0.6701F}}, "rawtherapee-data: camconst.json"},
    {"Pentax K-50", {{0.7955F, -0.2425F, -0.0733F,   -0.4524F, 1.1833F, 0.2978F,   -0.1187F, 0.1767F, 0.6807F}}, "rawtherapee-data: dcpprofiles/PENTAX K-50.dcp"},
    {"Pentax K-3", {{0.7415F, -0.2052F, -0.0721F,   -0.5186F, 1.2788F, 0.2682F,   -0.1446F, 0.2157F, 0.6773F}}, "rawtherapee-data: camconst.json"},
    {"Pentax K-x", {{0.8843F, -0.2837F, -0.0625F,   -0.5025F, 1.2644F, 0.2668F,   -0.0411F, 0.1234F, 0.7410F}}, "rawtherapee-data: camconst.json"},
    {"Fujifilm S1", {{1.2297F, -0.4882F, -0.1202F,   -0.2106F, 1.0691F, 0.1623F,   -0.0088F, 0.1312F, 0.4790F}}, "rawtherapee-data: camconst.json"},
    {"Fujifilm X100T", {{1.0592F, -0.4262F, -0.1008F,   -0.3514F, 1.1355F, 0.2465F,   -0.0870F, 0.2025F, 0.6386F}}, "rawtherapee-data: camconst.json"},
    {"Fujifilm X30", {{1.2328F, -0.5256F, -0.1144F,   -0.4469F, 1.2927F, 0.1675F,   -0.0087F, 0.1291F, 0.4351F}}, "rawtherapee-data: camconst.json"},
    {"Fujifilm X-E2", {{0.8458F, -0.2451F, -0.0855F,   -0.4597F, 1.2447F, 0.2407F,   -0.1475F, 0.2482F, 0.6526F}}, "rawtherapee-data: camconst.json"},
    {"Fujifilm X-T1", {{0.8458F, -0.2451F, -0.0855F,   -0.4597F, 1.2447F, 0.2407F,   -0.1475F, 0.2482F, 0.6526F}}, "rawtherapee-data: camconst.json"},
    {"Nikon D750", {{0.9020F, -0.2890F, -0.0715F,   -0.4535F, 1.2436F, 0.2348F,   -0.0934F, 0.1918F, 0.7086F}}, "rawtherapee-data: camconst.json"},
    {"Nikon D810", {{0.9369F, -0.3195F, -0.0791F,   -0.4488F, 1.2430F, 0.2301F,   -0.0893F, 0.1796F, 0.6872F}}, "rawtherapee-data: camconst.json"},
    {"Nikon D5300", {{0.6988F, -0.1384F, -0.0714F,   -0.5631F, 1.3410F, 0.2447F,   -0.1485F, 0.2204F, 0.7318F}}, "rawtherapee-data: camconst.json"},
    {"Nikon D610", {{0.8178F, -0.2245F, -0.0609F,   -0.4857F, 1.2394F, 0.2776F,   -0.1207F, 0.2086F, 0.7298F}}, "rawtherapee-data: camconst.json"},
    {"Nikon COOLPIX P7800", {{1.0321F, -0.3920F, -0.0931F,   -0.2750F, 1.1146F, 0.1824F,   -0.0442F, 0.1545F, 0.5539F}}, "rawtherapee-data: dcpprofiles/NIKON COOLPIX P7800.dcp"},
    {"Nikon 1 V3", {{0.5958F, -0.1559F, -0.0571F,   -0.4021F, 1.1453F, 0.2939F,   -0.0634F, 0.1548F, 0.5087F}}, "rawtherapee-data: camconst.json"},
    {"Nikon 1 J4", {{0.6588F, -0.1305F, -0.0693F,   -0.3277F, 1.0987F, 0.2634F,   -0.0355F, 0.2016F, 0.5106F}}, "rawtherapee-data: camconst.json"},
    {"Olympus E-M10", {{0.8380F, -0.2630F, -0.0639F,   -0.2887F, 1.0725F, 0.2496F,   -0.0628F, 0.1427F, 0.5437F}}, "rawtherapee-data: camconst.json"},
    {"Olympus E-M1", {{0.7687F, -0.1984F, -0.0606F,   -0.4327F, 1.1928F, 0.2721F,   -0.1381F, 0.2339F, 0.6452F}}, "rawtherapee-data: camconst.json"},
    {"Olympus E-PL7", {{0.9197F, -0.3190F, -0.0659F,   -0.2606F, 1.0830F, 0.2039F,   -0.0458F, 0.1250F, 0.5457F}}, "rawtherapee-data: camconst.json"},
    {"Olympus STYLUS1", {{0.8360F, -0.2420F, -0.0880F,   -0.3928F, 1.2353F, 0.1739F,   -0.1381F, 0.2416F, 0.5173F}}, "rawtherapee-data: camconst.json"},
    {"Olympus STYLUS1s", {{0.8360F, -0.2420F, -0.0880F,   -0.3928F, 1.2353F, 0.1739F,   -0.1381F, 0.2416F, 0.5173F}}, "rawtherapee-data: camconst.json: OLYMPUS STYLUS1,1s"},
    {"Panasonic DMC-CM1", {{0.8770F, -0.3194F, -0.0820F,   -0.2871F, 1.1281F, 0.1803F,   -0.0513F, 0.1552F, 0.4434F}}, "rawtherapee-data: camconst.json"},
    {"Panasonic DMC-GH4", {{0.7122F, -0.2108F, -0.0512F,   -0.3155F, 1.1201F, 0.2231F,   -0.0541F, 0.1423F, 0.5044F}}, "rawtherapee-data: camconst.json"},
    {"Panasonic DMC-GM1", {{0.6770F, -0.1895F, -0.0744F,   -0.5232F, 1.3145F, 0.2303F,   -0.1664F, 0.2691F, 0.5703F}}, "rawtherapee-data: camconst.json"},
    {"Panasonic DMC-GM5", {{0.8238F, -0.3244F, -0.0679F,   -0.3921F, 1.1814F, 0.2384F,   -0.0836F, 0.2022F, 0.5852F}}, "rawtherapee-data: camconst.json"},
    {"Panasonic DMC-LX100", {{0.8844F, -0.3538F, -0.0768F,   -0.3709F, 1.1762F, 0.2200F,   -0.0698F, 0.1792F, 0.5220F}}, "rawtherapee-data: camconst.json"},
    {"Panasonic DMC-TZ60", {{0.8607F, -0.2822F, -0.0808F,   -0.3755F, 1.1930F, 0.2049F,   -0.0820F, 0.2060F, 0.5224F}}, "rawtherapee-data: camconst.json"},
    {"Panasonic DMC-FZ1000", {{0.7830F, -0.2696F, -0.0764F,   -0.3325F, 1.1667F, 0.1865F,   -0.0641F, 0.1712F, 0.4824F}}, "rawtherapee-data: camconst.json"},
    {"Leica D-LUX (Typ 109)", {{0.8844F, -0.3538F, -0.0768F,   -0.3709F, 1.1762F, 0.2200F,   -0.0698F, 0.1792F, 0.5220F}}, "rawtherapee-data: camconst.json"},
};

// Turns XYZ into linear ProPhoto RGB, row by row. The white of D50, about (0.9642, 1, 0.8252),
// comes out as (1, 1, 1): the first row gives 1.2978 - 0.2556 - 0.0422 = 1.0000.
// `ApplyCameraMatrixOverrides` returns it when the matrix it chose has an impossible size, so such
// a camera is treated as if its channels were those of ProPhoto. Its own absolute values add up to
// about 4.94, so it would pass `IsPlausible` too.
constexpr CameraMatrix kXyzToProPhoto{
    {1.3459433F, -0.2556075F, -0.0511118F,   -0.5445989F, 1.5081673F, 0.0205351F,   0, 0, 1.2118129F}};
// clang-format on

// clang-format off
// The other cameras of the two tables, for which no installed source has numbers: profiles for both standard light
// A and D65, or a daylight matrix. Each has a row of its own all the same, so that it never takes the numbers of a
// model whose name is part of its own ("Pentax K-30" would take those of "Pentax K-3").
constexpr std::string_view kProfilesWithoutNumbers[] = {
    "Canon EOS M", "Canon EOS M2", "Canon EOS 100D", "Canon EOS 700D", "Canon EOS 5D", "Canon EOS 10D",
    "Canon EOS 30D", "Canon EOS 60Da", "Canon EOS 70D", "Canon EOS D30", "Canon EOS D60", "Canon EOS 300D",
    "Canon EOS 350D", "Canon EOS 500D", "Canon EOS 550D", "Canon EOS 1200D", "Canon EOS 1100D", "Canon EOS 1000D",
    "Canon EOS-1D Mark II", "Canon EOS-1D Mark II N", "Canon EOS-1D Mark III", "Canon EOS-1D Mark IV",
    "Canon EOS-1D C", "Canon EOS-1D X", "Canon EOS 5D Mark II", "Canon EOS-1Ds Mark II", "Canon EOS-1Ds Mark III",
    "Canon PowerShot G2", "Canon PowerShot G3", "Canon PowerShot G5", "Canon PowerShot G6", "Canon PowerShot G9",
    "Canon PowerShot G10", "Canon PowerShot G11", "Canon PowerShot G12", "Canon PowerShot G15", "Canon PowerShot G16",
    "Canon PowerShot G1 X", "Canon PowerShot S30", "Canon PowerShot S40", "Canon PowerShot S45", "Canon PowerShot S50",
    "Canon PowerShot S60", "Canon PowerShot S70", "Canon PowerShot S90", "Canon PowerShot S95", "Canon PowerShot S100",
    "Canon PowerShot SX50 HS", "Canon PowerShot SX60 HS", "Canon PowerShot SX1 IS", "Canon PowerShot Pro1",
    "Canon PowerShot 600", "Canon PowerShot Pro70",
    "Nikon 1 J1", "Nikon 1 J2", "Nikon 1 J3", "Nikon 1 J4", "Nikon 1 S1", "Nikon 1 V1", "Nikon 1 V2", "Nikon 1 V3",
    "Nikon COOLPIX A", "Nikon COOLPIX P330", "Nikon COOLPIX P340", "Nikon COOLPIX P7000", "Nikon COOLPIX P7100",
    "Nikon COOLPIX P7700", "Nikon COOLPIX P6000", "Nikon D90", "Nikon D70", "Nikon D60", "Nikon D40", "Nikon D40X",
    "Nikon D7000", "Nikon D5100", "Nikon D5200", "Nikon D3000", "Nikon D3100", "Nikon D3200", "Nikon D3300",
    "Nikon D100", "Nikon D200", "Nikon D300S", "Nikon D4", "Nikon D4S", "Nikon D3", "Nikon D3S", "Nikon D3X",
    "Nikon D2H", "Nikon D2Hs", "Nikon D2X", "Nikon D2Xs", "Nikon D1", "Nikon D1H", "Nikon D1X", "Nikon Df",
    "Olympus C5050", "Olympus C7070", "Olympus C80", "Olympus SP350", "Olympus SP500UZ", "Olympus XZ-2",
    "Olympus XZ-10", "Olympus XZ-1", "Olympus E-1", "Olympus E-3", "Olympus E-5", "Olympus E-M5", "Olympus E-420",
    "Olympus E-500", "Olympus E-410", "Olympus E-400", "Olympus E-330", "Olympus E-300", "Olympus E-620",
    "Olympus E-520", "Olympus E-450", "Olympus E-10", "Olympus E-20", "Olympus E-30", "Olympus E-PM1", "Olympus E-PM2",
    "Olympus E-P1", "Olympus E-P2", "Olympus E-P3", "Olympus E-P5", "Olympus E-PL1", "Olympus E-PL2", "Olympus E-PL3",
    "Olympus E-PL5", "Olympus E-PL7", "Olympus E-M1", "Olympus STYLUS1s", "Olympus STYLUS1",
    "Panasonic DMC-CM1", "Panasonic DMC-FX150", "Panasonic DMC-FZ100", "Panasonic DMC-FZ150", "Panasonic DMC-FZ200",
    "Panasonic DMC-FZ28", "Panasonic DMC-FZ35", "Panasonic DMC-FZ38", "Panasonic DMC-FZ40", "Panasonic DMC-GF1",
    "Panasonic DMC-GF2", "Panasonic DMC-GF3", "Panasonic DMC-GF5", "Panasonic DMC-GF6", "Panasonic DMC-GH1",
    "Panasonic DMC-GH2", "Panasonic DMC-GH3", "Panasonic DMC-GH4", "Panasonic DMC-GM1", "Panasonic DMC-GM5",
    "Panasonic DMC-G10", "Panasonic DMC-G1", "Panasonic DMC-G2", "Panasonic DMC-G3", "Panasonic DMC-G5",
    "Panasonic DMC-G6", "Panasonic DMC-LX100", "Panasonic DMC-LX3", "Panasonic DMC-LX5", "Panasonic DMC-LX7",
    "Panasonic DMC-LF1", "Panasonic DMC-GX1", "Panasonic DMC-TZ60",
    "Samsung WB2000", "Samsung WB5000", "Samsung WB550", "Samsung EX2F", "Samsung S85", "Samsung EX1", "Samsung NX20",
    "Samsung NX30", "Samsung NX11", "Samsung NX10", "Samsung NX100", "Samsung NX200", "Samsung NX210", "Samsung NX300",
    "Samsung NX1000", "Samsung NX1100", "Samsung NX2000", "Samsung NX1", "Samsung GX-1S", "Samsung EK-GN120",
    "Samsung GX10", "Samsung GX20", "Samsung Pro 815",
    "Sony DSLR-A700", "Sony DSLR-A850", "Sony DSLR-A900", "Sony DSLR-A100", "Sony DSLR-A200", "Sony DSLR-A230",
    "Sony DSLR-A300", "Sony DSLR-A330", "Sony DSLR-A390", "Sony DSLR-A450", "Sony DSLR-A500", "Sony DSLR-A550",
    "Sony SLT-A33", "Sony SLT-A35", "Sony SLT-A37", "Sony SLT-A57", "Sony SLT-A58", "Sony SLT-A65", "Sony SLT-A77",
    "Sony SLT-A77 II", "Sony NEX-3", "Sony NEX-5", "Sony NEX-6", "Sony NEX-7", "Sony NEX-C3", "Sony NEX-F3",
    "Sony NEX-3N", "Sony NEX-5N", "Sony NEX-5R", "Sony NEX-5T", "Sony DSC-RX1", "Sony DSC-RX1R", "Sony DSC-RX10",
    "Sony DSC-RX100", "Sony DSC-RX100M2", "Sony DSC-RX100M3", "Sony DSC-V3", "Sony ILCE-A7", "Sony ILCE-A7R",
    "Sony ILCE-A7S", "Sony ILCE-QX1", "Sony ILCE-3000", "Sony ILCE-5000", "Sony ILCE-5100",
    "Casio EX-F1", "Casio EX-FH100",
    "Pentax *ist D", "Pentax *ist DS", "Pentax *ist DL", "Pentax K100D", "Pentax K100D Super", "Pentax K200D",
    "Pentax K-500", "Pentax K20D", "Pentax K-30", "Pentax K-01", "Pentax 645D", "Pentax K-7", "Pentax K-r",
    "Pentax K-S1", "Pentax K-x", "Pentax K-5 II s", "Pentax K-m", "Pentax GR", "Pentax MX-1", "Pentax Q10",
    "Pentax Q7", "Pentax Q",
    "Fujifilm E550", "Fujifilm E900", "Fujifilm F550EXR", "Fujifilm F770EXR", "Fujifilm F800EXR", "Fujifilm F700",
    "Fujifilm HS10", "Fujifilm HS20EXR", "Fujifilm HS30EXR", "Fujifilm HS50EXR", "Fujifilm IS Pro", "Fujifilm IS-1",
    "Fujifilm S2Pro", "Fujifilm S3Pro", "Fujifilm S5Pro", "Fujifilm S20Pro", "Fujifilm S100FS", "Fujifilm S1",
    "Fujifilm S200EXR", "Fujifilm S5000", "Fujifilm S5100", "Fujifilm S5200", "Fujifilm S5600", "Fujifilm S6000fd",
    "Fujifilm S6500fd", "Fujifilm S7000", "Fujifilm S9000", "Fujifilm S9500", "Fujifilm S9100", "Fujifilm S9600",
    "Fujifilm SL1000", "Fujifilm X10", "Fujifilm X20", "Fujifilm X30", "Fujifilm X100", "Fujifilm X-M1",
    "Fujifilm XF1", "Fujifilm X-Pro1", "Fujifilm X-A1", "Fujifilm XQ1",
    "Leica D-LUX (Typ 109)", "Leica D-LUX 5", "Leica M (Typ 240)", "Leica T", "Leica X VARIO", "Leica X1", "Leica X2",
    "Ricoh GR", "Ricoh GR DIGITAL 3", "Ricoh GR DIGITAL 4", "Ricoh GXR", "Ricoh GXR A12", "Ricoh GXR A16",
    "Ricoh GXR P10",
};

// Also the cameras of the profile table whose names hold the name of another camera's override, as that of the
// Samsung NX10 holds "Samsung NX1".
constexpr std::string_view kOverridesWithoutNumbers[] = {
    "Canon PowerShot A530", "Canon PowerShot S2 IS", "Canon PowerShot SD300", "Canon PowerShot SX20",
    "Canon PowerShot SX30", "Canon EOS M2", "Canon PowerShot G1 X", "Canon PowerShot G16", "Canon PowerShot Pro70",
    "Samsung WB550", "Samsung WB5000", "Samsung GX10", "Samsung GX20", "Samsung Pro 815", "Samsung NX30",
    "Samsung NX10", "Samsung NX11", "Samsung NX100", "Samsung NX1000", "Samsung NX1100",
    "Sony DSC-RX10", "Sony DSLR-A500", "Sony SLT-A77 II",
    "Casio EX-F1", "Casio EX-FH100",
    "Pentax K-30", "Pentax K-01", "Pentax K-m", "Pentax K-S1", "Pentax GR", "Pentax MX-1", "Pentax Q10", "Pentax Q7",
    "Pentax Q", "Pentax K-500",
    "Fujifilm S2Pro", "Fujifilm X-M1", "Fujifilm X-A1", "Fujifilm XQ1", "Fujifilm S100FS",
    "Nikon D4S", "Nikon Df", "Nikon COOLPIX P340", "Nikon D3300",
    "Leica M-P", "Leica M", "Leica T", "Leica X Vario", "Leica X1", "Leica X2",
    "Ricoh GR DIGITAL 3", "Ricoh GR DIGITAL 4", "Ricoh GR", "Ricoh GXR A12", "Ricoh GXR A16", "Ricoh GXR P10",
    "Ricoh GXR",
};
// clang-format on

/// The matching row with the longest name, and that name. A longer match among the names without numbers selects
/// that name and no row.
template <typename Row, typename Matches>
std::pair<const Row*, std::string_view> LongestMatch(std::span<const Row> table,
                                                     std::span<const std::string_view> withoutNumbers, Matches matches)
{
    // Null until a row matches, and null again once a longer name without numbers wins. The
    // pointer alone does not tell these two cases apart; the name beside it does, as it stays
    // empty for a key that matches nothing.
    const Row* best = nullptr;
    // The longest name found so far, carried from the first loop into the second, so that the
    // names without numbers compete with the winner among the rows. It views the text of the
    // tables and not that of the camera key, and so lives as long as their strings.
    std::string_view name;
    // The walk goes on after a match, since a longer name may stand further down. `Canon EOS 7D`
    // comes before `Canon EOS 7D Mark II` in the profiles; a stop at the first match would give
    // the Mark II the numbers of the plain 7D.
    for (const Row& row : table) {
        // `!best` lets the first match in whatever its length, even an empty name, which the
        // comparison of sizes alone would refuse. After that the comparison is strict: of two
        // matching names of equal length the earlier row stays, so a second row with the same name
        // is never used.
        if (matches(row.name) && (!best || row.name.size() > name.size())) {
            // Points into the caller's table without a copy, so the result is valid only while the
            // memory behind `table` is.
            best = &row;
            // Has to change together with `best`: if the length lagged behind, a shorter match
            // further down could displace a longer one. For the key `Nikon D800E` the name grows
            // from 9 characters to 10 and then 11, as the rows for the D80, the D800 and the D800E
            // are met.
            name = row.name;
        }
    }
    // The order within this list does not affect the outcome, because the longest name decides.
    // For the key `Samsung NX1000` the override row `Samsung NX1` is beaten by `Samsung NX10`,
    // that by `Samsung NX100`, and that by the full name, at 11, 12, 13 and 14 characters.
    for (const std::string_view other : withoutNumbers) {
        // Strictly longer, so a name that stood in both tables would keep its row. With the key
        // `Canon EOS 5D Mark III`, `Canon EOS 5D` and `Canon EOS 5D Mark II` both match here, with
        // 12 and 20 characters, but the row found above has 21 and stays. An empty name in this
        // list has no effect, as its size of 0 exceeds nothing.
        if (matches(other) && other.size() > name.size()) {
            // Drops a row that belongs to another camera. For the key `Nikon D300S` the first loop
            // has found the profile `Nikon D300`, with 10 characters; the listed name has 11, and
            // without this line the D300S would be given the numbers of the D300.
            best = nullptr;
            // Kept although no row goes with it: the two functions that report the selected row
            // return this name, and a still longer one further on has to be measured against it.
            name = other;
        }
    }
    // Three results are possible: a row with its name, no row with a name from the list, and no
    // row with an empty name when nothing matched. Callers that want numbers must test the pointer
    // and not the name.
    return {best, name};
}

// Builds the test for the profiles: a table name counts if the key begins with it, so the key may
// carry more text behind the name. `Sony SLT-A99V` matches the row `Sony SLT-A99`. Letters are
// compared exactly, so a key of `NIKON D80` does not find `Nikon D80`.
auto StartOf(std::string_view cameraKey)
{
    // The lambda holds the view and not the text, so it must not outlive the characters that the
    // key refers to. The callers below use it up within one expression. An empty key begins with
    // no name of one character or more, and so selects nothing from the built-in tables.
    return [cameraKey](std::string_view name) { return cameraKey.starts_with(name); };
}

// Builds the looser test for the overrides: the name may stand anywhere in the key. With other
// text in front of `Sony ILCE-A7R` the key still finds that row, where `StartOf` would say no.
// Whatever passes `StartOf` passes here too, so at least as many names compete.
auto PartOf(std::string_view cameraKey)
{
    // `find` gives a position, and 0 is a match as well: the key then begins with the name. Hence
    // the comparison with `npos` and not with zero. The name need not end where a word ends, so
    // `Fujifilm S1` is found inside `Fujifilm S100FS`, and the longer name needs its entry in
    // `kOverridesWithoutNumbers`.
    return [cameraKey](std::string_view name) { return cameraKey.find(name) != std::string_view::npos; };
}

// A rough test of scale and not of colour. It rejects a matrix of zeros, one whose numbers are far
// too large, and one that holds a NaN. It cannot tell a wrong matrix of ordinary size from the
// right one, so numbers typed into the wrong row of a table pass it.
bool IsPlausible(const CameraMatrix& matrix)
{
    // A matrix of nothing but zeros stays at this 0 and fails the lower bound. The twelve numbers
    // of the PowerShot 600 take it to 5.7826.
    float magnitude = 0;
    // Absolute values keep entries of opposite sign from cancelling out: 2 and -2 add 4 here,
    // where a plain sum would give 0 and make the matrix look empty. The loop covers all the
    // values stored, so a fourth row counts, and the zeros of an unused one add nothing.
    for (const float value : matrix.values)
        magnitude += std::abs(value);
    // Both ends belong to the range. Numbers left in units of 1/10000 are caught by the upper
    // bound: `kSonyA7R` in that form would add up to 39103. A NaN makes the whole sum a NaN, for
    // which both comparisons are false, and an infinite entry takes the sum past 100, so neither
    // gets through.
    return magnitude >= 1 && magnitude <= 100;
}

} // namespace

// A view of the constant array, without a copy and valid for the whole run. A caller that hands it
// to `LookupCameraProfile` together with `CameraProfilesWithoutNumbers` gets the very row whose
// name `SelectedCameraProfileRow` reports, as that function searches the same pair.
std::span<const CameraProfile> CameraProfileTable()
{
    return kProfiles;
}

// The two tables are searched apart, and a camera may be in just one of them: `Canon EOS 1200D`
// has a row here and none among the profiles, while `Nikon D300` has a profile and no row here.
std::span<const CameraMatrixOverride> CameraMatrixOverrideTable()
{
    return kOverrides;
}

// These names belong with the profile table in a call of `LookupCameraProfile`. The list for the
// overrides would not do in their place: it lacks `Nikon D3000`, which would then go unblocked and
// take the numbers of `Nikon D300`.
std::span<const std::string_view> CameraProfilesWithoutNumbers()
{
    return kProfilesWithoutNumbers;
}

// A camera that ends at one of these names keeps the library's matrix, provided that it passes
// `IsPlausible`. `Samsung NX10` needs its entry to stay clear of the row `Samsung NX1`. `Samsung
// NX30` contains no name of a row, so its entry only changes what
// `SelectedCameraMatrixOverrideRow` reports.
std::span<const std::string_view> CameraMatrixOverridesWithoutNumbers()
{
    return kOverridesWithoutNumbers;
}

// Gives the name that decided the profile for a key, whether or not numbers go with it. `Canon EOS
// 70D` comes back as itself, though `LookupCameraProfile` finds null for it in the same tables. A
// key that matches no name at all gives an empty view.
std::string_view SelectedCameraProfileRow(std::string_view cameraKey)
{
    // `CameraProfileTable()` and not `kProfiles`, because `Row` has to be deduced from a span, and
    // an array is not converted during deduction. The list of names has a fixed type in
    // `LongestMatch`, so there the array converts by itself.
    return LongestMatch(CameraProfileTable(), kProfilesWithoutNumbers, StartOf(cameraKey)).second;
}

// The same question for the overrides, with an answer of its own. For `Canon EOS 6D` the profile
// search names a row, while no name in the two override tables is part of that key, and the result
// here is empty.
std::string_view SelectedCameraMatrixOverrideRow(std::string_view cameraKey)
{
    // The test has to be the one that `ApplyCameraMatrixOverrides` uses. With `StartOf` a key that
    // holds the name further in would be reported as matching nothing, although its override is
    // applied.
    return LongestMatch(CameraMatrixOverrideTable(), kOverridesWithoutNumbers, PartOf(cameraKey)).second;
}

// Gives the profile with the longest name that the key begins with, or null, both for an unknown
// camera and for one listed without numbers. The pointer refers to an element of `table` and lasts
// as long as the caller's rows do. With the built-in tables, `Pentax K-5 II s` matches the rows
// `Pentax K-5` and `Pentax K-5 II`, with 10 and 13 characters, but the list has the full name with
// 15, and the result is null.
const CameraProfile* LookupCameraProfile(std::string_view cameraKey, std::span<const CameraProfile> table,
                                         std::span<const std::string_view> withoutNumbers)
{
    // Takes the row and drops the name, the mirror image of `SelectedCameraProfileRow`. With an
    // empty table the result is null whatever the list holds, since the list can only take a row
    // away.
    return LongestMatch(table, withoutNumbers, StartOf(cameraKey)).first;
}

// Takes an override row if one applies, else the library's matrix, and `kXyzToProPhoto` if that
// choice fails `IsPlausible`. The check follows the choice, so an override that fails it leads to
// the fallback and not back to the library's matrix. With the built-in tables `Sony ILCE-A7S` gets
// `kSonyA7R` whatever the library says. The result is a value of its own and stays valid after the
// table and `libraryMatrix` are gone.
CameraMatrix ApplyCameraMatrixOverrides(std::string_view cameraKey, const CameraMatrix& libraryMatrix,
                                        std::span<const CameraMatrixOverride> table,
                                        std::span<const std::string_view> withoutNumbers)
{
    // Null means that the library's matrix stands: either no name is part of the key, or a longer
    // name without numbers won. `Samsung NX11` ends the second way: the row `Samsung NX1` matches
    // with 11 characters and is dropped for the listed name with 12.
    const CameraMatrixOverride* row = LongestMatch(table, withoutNumbers, PartOf(cameraKey)).first;
    // A reference, so nothing is copied before the return. Both candidates belong to the caller,
    // the row by way of `table`, and outlast this call. An override replaces the matrix as a
    // whole; entries of the two are never mixed.
    const CameraMatrix& matrix = row ? row->matrix : libraryMatrix;
    // Covers a library that has no numbers for the camera and hands over zeros: their sum of 0 is
    // below 1, and the fallback is returned. A matrix that passes goes out exactly as it came,
    // without any scaling.
    return IsPlausible(matrix) ? matrix : kXyzToProPhoto;
}
