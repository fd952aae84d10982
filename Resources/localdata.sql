-- localdata.db: stations, service-status lines, line colours and directions,
-- travel-offer pairs and optional services. The holiday calendar rows are in
-- calendar.sql. The build runs this file, then calendar.sql, into an empty
-- database (Resources/CMakeLists.txt). The application only reads this file.
--
-- Station codes are our own numbering (20001 and up). Line ids are eight-digit
-- texts (travellers' reports carry them in eight characters) and
-- station.rosen_code lists them as ";id;id": a line id is found by containment,
-- and fixed-width ids between ";" never match inside another id. The route
-- engine numbers a line by the same number (00001001 is its line 1001).
-- Palette ids (rosen_color) are the first four characters of a route line's
-- sectionPalette; one palette per line (line ids below without their four
-- leading zeros):

--   0001  1001  山手線 (JR東日本)
--   0002  1002  中央線快速 (JR東日本)
--   0003  1003  京浜東北線 (JR東日本)
--   0004  2001  東海道新幹線 (JR東海)
--   0005  3001  銀座線 (東京メトロ)
--   0006  3002  丸ノ内線 (東京メトロ)
--   0007  4001  京成本線 (京成電鉄)
--   0008  4002  成田スカイアクセス線 (京成電鉄)
--   0009  5001  京急本線 (京急電鉄)
--   0010  5002  京急空港線 (京急電鉄)
--   0011  6001  東京モノレール羽田空港線 (東京モノレール)
--   0012  7001  大阪モノレール線 (大阪モノレール)
--   0013  8001  御堂筋線 (Osaka Metro)
--   0014  8002  北大阪急行線 (北大阪急行電鉄)

PRAGMA encoding = 'UTF-8';
BEGIN;

CREATE TABLE station(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  ruby TEXT NOT NULL,
  variantName TEXT NOT NULL DEFAULT '',
  code INTEGER NOT NULL,
  latitude REAL NOT NULL,
  longitude REAL NOT NULL,
  rosen_code TEXT NOT NULL DEFAULT ''
);
-- Exact lookups and prefix ranges use the plain indexes (the reading's holds
-- the name too, so a search by reading reads no table rows); prefix searches
-- with LIKE (which ignores ASCII case) use the NOCASE ones. Readings after
-- ";" and other names are found by a scan, or by keys the application builds
-- from them: the partial index keeps that scan to the few stations that have
-- them and holds the two columns tested, so only matches read the table
-- (queries repeat its condition to use it).
CREATE INDEX station_name ON station(name);
CREATE INDEX station_ruby ON station(ruby, name);
CREATE INDEX station_name_prefix ON station(name COLLATE NOCASE);
CREATE INDEX station_ruby_prefix ON station(ruby COLLATE NOCASE);
CREATE INDEX station_alternates ON station(ruby, variantName) WHERE instr(ruby, ';') > 0 OR variantName <> '';
CREATE INDEX station_code ON station(code);
CREATE INDEX station_position ON station(latitude, longitude);

CREATE TABLE diainfo(
  id INTEGER PRIMARY KEY,
  area TEXT NOT NULL,
  company TEXT NOT NULL,
  line TEXT NOT NULL,
  line_id TEXT NOT NULL,
  support INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX diainfo_line_id ON diainfo(line_id);

CREATE TABLE diainfo_company(
  company_id TEXT PRIMARY KEY,
  company_NAME TEXT NOT NULL
);

CREATE TABLE rosen_direction(
  code INTEGER NOT NULL,
  line_id TEXT NOT NULL,
  direction TEXT NOT NULL
);
CREATE INDEX rosen_direction_code ON rosen_direction(code);

CREATE TABLE rosen_color(
  palette_id TEXT PRIMARY KEY,
  color TEXT NOT NULL
);

CREATE TABLE calendar(
  year_month TEXT NOT NULL,
  day TEXT NOT NULL,
  week TEXT NOT NULL,
  holiday TEXT NOT NULL
);
CREATE INDEX calendar_date ON calendar(year_month, day);

CREATE TABLE revision(
  "table" TEXT NOT NULL,
  revision TEXT NOT NULL
);

CREATE TABLE travel_station(
  sf INTEGER NOT NULL,
  st INTEGER NOT NULL
);
CREATE INDEX travel_station_pair ON travel_station(sf, st);

CREATE TABLE option_service(
  service_name TEXT NOT NULL,
  service_flag TEXT NOT NULL,
  button_name TEXT NOT NULL
);

-- Stations: id (display order), name, ruby (main reading first), variantName,
-- code, latitude, longitude (WGS84), rosen_code.
INSERT INTO station VALUES(1,'東京','とうきょう','',20001,35.681236,139.767125,';00001001;00001002;00001003;00002001;00003002');
INSERT INTO station VALUES(2,'有楽町','ゆうらくちょう','',20002,35.675069,139.763328,';00001001;00001003');
INSERT INTO station VALUES(3,'新橋','しんばし','',20003,35.666379,139.758333,';00001001;00001003;00003001');
INSERT INTO station VALUES(4,'浜松町','はままつちょう','モノレール浜松町',20004,35.655646,139.757101,';00001001;00001003;00006001');
INSERT INTO station VALUES(5,'田町','たまち','',20005,35.645736,139.747575,';00001001;00001003');
INSERT INTO station VALUES(6,'高輪ゲートウェイ','たかなわげーとうぇい;たかなわげいとうぇい','',20006,35.635475,139.740670,';00001001;00001003');
INSERT INTO station VALUES(7,'品川','しながわ','',20007,35.628471,139.738760,';00001001;00001003;00002001;00005001');
INSERT INTO station VALUES(8,'大崎','おおさき','',20008,35.619700,139.728553,';00001001');
INSERT INTO station VALUES(9,'五反田','ごたんだ','',20009,35.626446,139.723444,';00001001');
INSERT INTO station VALUES(10,'目黒','めぐろ','',20010,35.633998,139.715828,';00001001');
INSERT INTO station VALUES(11,'恵比寿','えびす','',20011,35.646690,139.710106,';00001001');
INSERT INTO station VALUES(12,'渋谷','しぶや','',20012,35.658034,139.701636,';00001001;00003001');
INSERT INTO station VALUES(13,'原宿','はらじゅく','',20013,35.670168,139.702687,';00001001');
INSERT INTO station VALUES(14,'代々木','よよぎ','',20014,35.683061,139.702042,';00001001');
INSERT INTO station VALUES(15,'新宿','しんじゅく','',20015,35.690921,139.700258,';00001001;00001002;00003002');
INSERT INTO station VALUES(16,'新大久保','しんおおくぼ','',20016,35.701306,139.700044,';00001001');
INSERT INTO station VALUES(17,'高田馬場','たかだのばば','',20017,35.712285,139.703782,';00001001');
INSERT INTO station VALUES(18,'目白','めじろ','',20018,35.721204,139.706587,';00001001');
INSERT INTO station VALUES(19,'池袋','いけぶくろ','',20019,35.728926,139.710380,';00001001;00003002');
INSERT INTO station VALUES(20,'大塚','おおつか','',20020,35.731401,139.728662,';00001001');
INSERT INTO station VALUES(21,'巣鴨','すがも','',20021,35.733492,139.739345,';00001001');
INSERT INTO station VALUES(22,'駒込','こまごめ','',20022,35.736489,139.746875,';00001001');
INSERT INTO station VALUES(23,'田端','たばた','',20023,35.738062,139.760860,';00001001;00001003');
INSERT INTO station VALUES(24,'西日暮里','にしにっぽり','',20024,35.732135,139.766787,';00001001;00001003');
INSERT INTO station VALUES(25,'日暮里','にっぽり','',20025,35.727772,139.770987,';00001001;00001003;00004001');
INSERT INTO station VALUES(26,'鶯谷','うぐいすだに','',20026,35.720495,139.778837,';00001001;00001003');
INSERT INTO station VALUES(27,'上野','うえの','',20027,35.713768,139.777254,';00001001;00001003;00003001');
INSERT INTO station VALUES(28,'御徒町','おかちまち','',20028,35.707438,139.774632,';00001001;00001003');
INSERT INTO station VALUES(29,'秋葉原','あきはばら;あきば','',20029,35.698683,139.774219,';00001001;00001003');
INSERT INTO station VALUES(30,'神田','かんだ','',20030,35.691690,139.770883,';00001001;00001002;00001003;00003001');
INSERT INTO station VALUES(31,'御茶ノ水','おちゃのみず','お茶の水;御茶の水',20031,35.699619,139.765084,';00001002;00003002');
INSERT INTO station VALUES(32,'四ツ谷','よつや','四谷',20032,35.686041,139.730644,';00001002;00003002');
INSERT INTO station VALUES(33,'中野','なかの','',20033,35.705765,139.665683,';00001002');
INSERT INTO station VALUES(34,'高円寺','こうえんじ','',20034,35.705326,139.649664,';00001002');
INSERT INTO station VALUES(35,'阿佐ケ谷','あさがや','阿佐ヶ谷;阿佐谷',20035,35.704818,139.635868,';00001002');
INSERT INTO station VALUES(36,'荻窪','おぎくぼ','',20036,35.704522,139.620464,';00001002;00003002');
INSERT INTO station VALUES(37,'西荻窪','にしおぎくぼ','',20037,35.703842,139.599361,';00001002');
INSERT INTO station VALUES(38,'吉祥寺','きちじょうじ','',20038,35.703119,139.579765,';00001002');
INSERT INTO station VALUES(39,'三鷹','みたか','',20039,35.702683,139.560796,';00001002');
INSERT INTO station VALUES(40,'武蔵境','むさしさかい','',20040,35.702083,139.543446,';00001002');
INSERT INTO station VALUES(41,'東小金井','ひがしこがねい','',20041,35.701643,139.524728,';00001002');
INSERT INTO station VALUES(42,'武蔵小金井','むさしこがねい','',20042,35.701311,139.506972,';00001002');
INSERT INTO station VALUES(43,'国分寺','こくぶんじ','',20043,35.700123,139.480364,';00001002');
INSERT INTO station VALUES(44,'西国分寺','にしこくぶんじ','',20044,35.699744,139.465999,';00001002');
INSERT INTO station VALUES(45,'国立','くにたち','',20045,35.699278,139.446489,';00001002');
INSERT INTO station VALUES(46,'立川','たちかわ','',20046,35.698353,139.413609,';00001002');
INSERT INTO station VALUES(47,'日野','ひの','日野(東京都)',20047,35.679244,139.393800,';00001002');
INSERT INTO station VALUES(48,'豊田','とよだ','豊田(東京都)',20048,35.659691,139.381593,';00001002');
INSERT INTO station VALUES(49,'八王子','はちおうじ','',20049,35.655555,139.338998,';00001002');
INSERT INTO station VALUES(50,'西八王子','にしはちおうじ','',20050,35.656621,139.312868,';00001002');
INSERT INTO station VALUES(51,'高尾','たかお','高尾(東京都)',20051,35.642026,139.282288,';00001002');
INSERT INTO station VALUES(52,'大宮','おおみや','大宮(埼玉県)',20052,35.906439,139.623924,';00001003');
INSERT INTO station VALUES(53,'さいたま新都心','さいたましんとしん','',20053,35.893867,139.633587,';00001003');
INSERT INTO station VALUES(54,'与野','よの','',20054,35.884727,139.638757,';00001003');
INSERT INTO station VALUES(55,'北浦和','きたうらわ','',20055,35.871843,139.645697,';00001003');
INSERT INTO station VALUES(56,'浦和','うらわ','',20056,35.858496,139.657245,';00001003');
INSERT INTO station VALUES(57,'南浦和','みなみうらわ','',20057,35.847732,139.669207,';00001003');
INSERT INTO station VALUES(58,'蕨','わらび','',20058,35.828247,139.690103,';00001003');
INSERT INTO station VALUES(59,'西川口','にしかわぐち','',20059,35.815434,139.704135,';00001003');
INSERT INTO station VALUES(60,'川口','かわぐち','',20060,35.801914,139.717606,';00001003');
INSERT INTO station VALUES(61,'赤羽','あかばね','',20061,35.778026,139.720928,';00001003');
INSERT INTO station VALUES(62,'東十条','ひがしじゅうじょう','',20062,35.763803,139.726987,';00001003');
INSERT INTO station VALUES(63,'王子','おうじ','',20063,35.752538,139.737940,';00001003');
INSERT INTO station VALUES(64,'上中里','かみなかざと','',20064,35.747328,139.745769,';00001003');
INSERT INTO station VALUES(65,'大井町','おおいまち','',20065,35.606257,139.734999,';00001003');
INSERT INTO station VALUES(66,'大森','おおもり','大森(東京都)',20066,35.588903,139.727968,';00001003');
INSERT INTO station VALUES(67,'蒲田','かまた','',20067,35.562517,139.716073,';00001003');
INSERT INTO station VALUES(68,'川崎','かわさき','',20068,35.531328,139.696899,';00001003');
INSERT INTO station VALUES(69,'鶴見','つるみ','',20069,35.507926,139.676077,';00001003');
INSERT INTO station VALUES(70,'新子安','しんこやす','',20070,35.486622,139.655338,';00001003');
INSERT INTO station VALUES(71,'東神奈川','ひがしかながわ','',20071,35.478083,139.632821,';00001003');
INSERT INTO station VALUES(72,'横浜','よこはま','',20072,35.465798,139.622314,';00001003;00005001');
INSERT INTO station VALUES(73,'桜木町','さくらぎちょう','',20073,35.451048,139.631254,';00001003');
INSERT INTO station VALUES(74,'関内','かんない','',20074,35.444148,139.635829,';00001003');
INSERT INTO station VALUES(75,'石川町','いしかわちょう','',20075,35.439007,139.642838,';00001003');
INSERT INTO station VALUES(76,'浅草','あさくさ','',20076,35.710617,139.797701,';00003001');
INSERT INTO station VALUES(77,'田原町','たわらまち','',20077,35.709897,139.790649,';00003001');
INSERT INTO station VALUES(78,'稲荷町','いなりちょう','稲荷町(東京都)',20078,35.711273,139.782473,';00003001');
INSERT INTO station VALUES(79,'上野広小路','うえのひろこうじ','',20079,35.707893,139.772877,';00003001');
INSERT INTO station VALUES(80,'末広町','すえひろちょう','末広町(東京都)',20080,35.702819,139.771713,';00003001');
INSERT INTO station VALUES(81,'三越前','みつこしまえ','',20081,35.687147,139.773611,';00003001');
INSERT INTO station VALUES(82,'日本橋','にほんばし','日本橋(東京都)',20082,35.682078,139.773516,';00003001');
INSERT INTO station VALUES(83,'京橋','きょうばし','京橋(東京都)',20083,35.676856,139.770126,';00003001');
INSERT INTO station VALUES(84,'銀座','ぎんざ','',20084,35.671989,139.763965,';00003001;00003002');
INSERT INTO station VALUES(85,'虎ノ門','とらのもん','虎の門',20085,35.670236,139.749832,';00003001');
INSERT INTO station VALUES(86,'溜池山王','ためいけさんのう','',20086,35.673621,139.741419,';00003001');
INSERT INTO station VALUES(87,'赤坂見附','あかさかみつけ','',20087,35.677021,139.737047,';00003001;00003002');
INSERT INTO station VALUES(88,'青山一丁目','あおやまいっちょうめ','',20088,35.672765,139.724159,';00003001');
INSERT INTO station VALUES(89,'外苑前','がいえんまえ','',20089,35.670527,139.717857,';00003001');
INSERT INTO station VALUES(90,'表参道','おもてさんどう','',20090,35.665247,139.712314,';00003001');
INSERT INTO station VALUES(91,'新大塚','しんおおつか','',20091,35.725734,139.730153,';00003002');
INSERT INTO station VALUES(92,'茗荷谷','みょうがだに','',20092,35.717545,139.737093,';00003002');
INSERT INTO station VALUES(93,'後楽園','こうらくえん','',20093,35.707898,139.751772,';00003002');
INSERT INTO station VALUES(94,'本郷三丁目','ほんごうさんちょうめ','',20094,35.706629,139.760040,';00003002');
INSERT INTO station VALUES(95,'淡路町','あわじちょう','',20095,35.695576,139.767766,';00003002');
INSERT INTO station VALUES(96,'大手町','おおてまち','大手町(東京都)',20096,35.686500,139.764305,';00003002');
INSERT INTO station VALUES(97,'霞ケ関','かすみがせき','霞ヶ関;霞が関',20097,35.673838,139.750899,';00003002');
INSERT INTO station VALUES(98,'国会議事堂前','こっかいぎじどうまえ','',20098,35.673960,139.745023,';00003002');
INSERT INTO station VALUES(99,'四谷三丁目','よつやさんちょうめ','',20099,35.687958,139.720103,';00003002');
INSERT INTO station VALUES(100,'新宿御苑前','しんじゅくぎょえんまえ','',20100,35.688628,139.711327,';00003002');
INSERT INTO station VALUES(101,'新宿三丁目','しんじゅくさんちょうめ','',20101,35.690881,139.704938,';00003002');
INSERT INTO station VALUES(102,'西新宿','にししんじゅく','',20102,35.694097,139.692793,';00003002');
INSERT INTO station VALUES(103,'中野坂上','なかのさかうえ','',20103,35.697140,139.682781,';00003002');
INSERT INTO station VALUES(104,'新中野','しんなかの','',20104,35.697614,139.669552,';00003002');
INSERT INTO station VALUES(105,'東高円寺','ひがしこうえんじ','',20105,35.697803,139.657863,';00003002');
INSERT INTO station VALUES(106,'新高円寺','しんこうえんじ','',20106,35.697989,139.648196,';00003002');
INSERT INTO station VALUES(107,'南阿佐ケ谷','みなみあさがや','南阿佐ヶ谷',20107,35.699587,139.636152,';00003002');
INSERT INTO station VALUES(108,'京成上野','けいせいうえの','',20108,35.711232,139.773556,';00004001');
INSERT INTO station VALUES(109,'青砥','あおと','',20109,35.745769,139.856349,';00004001');
INSERT INTO station VALUES(110,'京成高砂','けいせいたかさご','',20110,35.750289,139.866673,';00004001;00004002');
INSERT INTO station VALUES(111,'京成八幡','けいせいやわた','',20111,35.722027,139.925628,';00004001');
INSERT INTO station VALUES(112,'京成船橋','けいせいふなばし','',20112,35.700168,139.985335,';00004001');
INSERT INTO station VALUES(113,'京成津田沼','けいせいつだぬま','',20113,35.683345,140.024446,';00004001');
INSERT INTO station VALUES(114,'京成成田','けいせいなりた','',20114,35.776418,140.315590,';00004001');
INSERT INTO station VALUES(115,'空港第2ビル','くうこうだいにびる;なりたくうこうだいにびる','成田空港第2・第3ターミナル;成田空港第2ターミナル',20115,35.773196,140.386413,';00004001;00004002');
INSERT INTO station VALUES(116,'成田空港','なりたくうこう','成田空港第1ターミナル;成田国際空港',20116,35.764138,140.386077,';00004001;00004002');
INSERT INTO station VALUES(117,'京急蒲田','けいきゅうかまた','',20117,35.560838,139.723060,';00005001;00005002');
INSERT INTO station VALUES(118,'京急川崎','けいきゅうかわさき','',20118,35.532633,139.700385,';00005001');
INSERT INTO station VALUES(119,'天空橋','てんくうばし','',20119,35.548967,139.754265,';00005002;00006001');
INSERT INTO station VALUES(120,'羽田空港第3ターミナル','はねだくうこうだいさんたーみなる;はねだくうこう','羽田空港国際線ターミナル;羽田空港',20120,35.544214,139.768551,';00005002;00006001');
INSERT INTO station VALUES(121,'羽田空港第1・第2ターミナル','はねだくうこうだいいちだいにたーみなる;はねだくうこう','羽田空港国内線ターミナル;羽田空港',20121,35.549623,139.786152,';00005002');
INSERT INTO station VALUES(122,'天王洲アイル','てんのうずあいる','',20122,35.622642,139.750326,';00006001');
INSERT INTO station VALUES(123,'大井競馬場前','おおいけいばじょうまえ','',20123,35.595210,139.743366,';00006001');
INSERT INTO station VALUES(124,'流通センター','りゅうつうせんたー','',20124,35.581610,139.748581,';00006001');
INSERT INTO station VALUES(125,'羽田空港第1ターミナル','はねだくうこうだいいちたーみなる;はねだくうこう','羽田空港',20125,35.548714,139.784624,';00006001');
INSERT INTO station VALUES(126,'羽田空港第2ターミナル','はねだくうこうだいにたーみなる;はねだくうこう','羽田空港',20126,35.550742,139.787364,';00006001');
INSERT INTO station VALUES(127,'新横浜','しんよこはま','',20127,35.507456,139.617585,';00002001');
INSERT INTO station VALUES(128,'小田原','おだわら','',20128,35.256069,139.155418,';00002001');
INSERT INTO station VALUES(129,'熱海','あたみ','',20129,35.103817,139.077633,';00002001');
INSERT INTO station VALUES(130,'三島','みしま','',20130,35.126341,138.910752,';00002001');
INSERT INTO station VALUES(131,'新富士','しんふじ','新富士(静岡県)',20131,35.142180,138.663318,';00002001');
INSERT INTO station VALUES(132,'静岡','しずおか','',20132,34.971698,138.389075,';00002001');
INSERT INTO station VALUES(133,'掛川','かけがわ','',20133,34.769235,138.014603,';00002001');
INSERT INTO station VALUES(134,'浜松','はままつ','',20134,34.703741,137.734442,';00002001');
INSERT INTO station VALUES(135,'豊橋','とよはし','',20135,34.762811,137.382477,';00002001');
INSERT INTO station VALUES(136,'三河安城','みかわあんじょう','',20136,34.968839,137.060422,';00002001');
INSERT INTO station VALUES(137,'名古屋','なごや','',20137,35.170694,136.881637,';00002001');
INSERT INTO station VALUES(138,'岐阜羽島','ぎふはしま','',20138,35.315706,136.685650,';00002001');
INSERT INTO station VALUES(139,'米原','まいばら','',20139,35.314409,136.290613,';00002001');
INSERT INTO station VALUES(140,'京都','きょうと','',20140,34.985849,135.758767,';00002001');
INSERT INTO station VALUES(141,'新大阪','しんおおさか','',20141,34.733480,135.500109,';00002001;00008001');
INSERT INTO station VALUES(142,'大阪空港','おおさかくうこう;いたみくうこう','伊丹空港;大阪国際空港',20142,34.790717,135.443555,';00007001');
INSERT INTO station VALUES(143,'蛍池','ほたるがいけ','',20143,34.794476,135.449105,';00007001');
INSERT INTO station VALUES(144,'千里中央','せんりちゅうおう','',20144,34.806943,135.495347,';00007001;00008002');
INSERT INTO station VALUES(145,'万博記念公園','ばんぱくきねんこうえん','',20145,34.807513,135.531793,';00007001');
INSERT INTO station VALUES(146,'門真市','かどまし','',20146,34.738313,135.586688,';00007001');
INSERT INTO station VALUES(147,'東三国','ひがしみくに','',20147,34.742398,135.498945,';00008001');
INSERT INTO station VALUES(148,'江坂','えさか','',20148,34.758504,135.496713,';00008001;00008002');
INSERT INTO station VALUES(149,'緑地公園','りょくちこうえん','',20149,34.775766,135.495816,';00008002');
INSERT INTO station VALUES(150,'桃山台','ももやまだい','',20150,34.790775,135.495420,';00008002');

-- Service-status catalogue: a line is listed once per area it serves. The
-- first area holds the Shinkansen, listed without a company.
INSERT INTO diainfo VALUES(1,'新幹線','','東海道新幹線','00002001',1);
INSERT INTO diainfo VALUES(2,'関東','JR東日本','山手線','00001001',1);
INSERT INTO diainfo VALUES(3,'関東','JR東日本','中央線快速','00001002',1);
INSERT INTO diainfo VALUES(4,'関東','JR東日本','京浜東北線','00001003',1);
INSERT INTO diainfo VALUES(5,'関東','JR東海','東海道新幹線','00002001',1);
INSERT INTO diainfo VALUES(6,'関東','東京メトロ','銀座線','00003001',1);
INSERT INTO diainfo VALUES(7,'関東','東京メトロ','丸ノ内線','00003002',1);
INSERT INTO diainfo VALUES(8,'関東','京成電鉄','京成本線','00004001',1);
INSERT INTO diainfo VALUES(9,'関東','京成電鉄','成田スカイアクセス線','00004002',1);
INSERT INTO diainfo VALUES(10,'関東','京急電鉄','京急本線','00005001',1);
INSERT INTO diainfo VALUES(11,'関東','京急電鉄','京急空港線','00005002',1);
INSERT INTO diainfo VALUES(12,'関東','東京モノレール','東京モノレール羽田空港線','00006001',1);
INSERT INTO diainfo VALUES(13,'東海','JR東海','東海道新幹線','00002001',1);
INSERT INTO diainfo VALUES(14,'関西','JR東海','東海道新幹線','00002001',1);
INSERT INTO diainfo VALUES(15,'関西','大阪モノレール','大阪モノレール線','00007001',1);
INSERT INTO diainfo VALUES(16,'関西','Osaka Metro','御堂筋線','00008001',1);
INSERT INTO diainfo VALUES(17,'関西','北大阪急行電鉄','北大阪急行線','00008002',1);

INSERT INTO diainfo_company VALUES('1','JR東日本');
INSERT INTO diainfo_company VALUES('2','JR東海');
INSERT INTO diainfo_company VALUES('3','東京メトロ');
INSERT INTO diainfo_company VALUES('4','京成電鉄');
INSERT INTO diainfo_company VALUES('5','京急電鉄');
INSERT INTO diainfo_company VALUES('6','東京モノレール');
INSERT INTO diainfo_company VALUES('7','大阪モノレール');
INSERT INTO diainfo_company VALUES('8','Osaka Metro');
INSERT INTO diainfo_company VALUES('9','北大阪急行電鉄');

-- Line colours (RRGGBB).
INSERT INTO rosen_color VALUES('0001','80C241');
INSERT INTO rosen_color VALUES('0002','F15A22');
INSERT INTO rosen_color VALUES('0003','00B2E5');
INSERT INTO rosen_color VALUES('0004','0072BA');
INSERT INTO rosen_color VALUES('0005','FF9500');
INSERT INTO rosen_color VALUES('0006','F62E36');
INSERT INTO rosen_color VALUES('0007','005AAA');
INSERT INTO rosen_color VALUES('0008','FF8C00');
INSERT INTO rosen_color VALUES('0009','E5171F');
INSERT INTO rosen_color VALUES('0010','E5171F');
INSERT INTO rosen_color VALUES('0011','0067B0');
INSERT INTO rosen_color VALUES('0012','0080C6');
INSERT INTO rosen_color VALUES('0013','E5171F');
INSERT INTO rosen_color VALUES('0014','0D8A4F');

-- Directions of each line at each station (several separated by ";").
INSERT INTO rosen_direction VALUES(20001,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20002,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20003,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20004,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20005,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20006,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20007,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20008,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20009,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20010,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20011,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20012,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20013,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20014,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20015,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20016,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20017,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20018,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20019,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20020,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20021,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20022,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20023,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20024,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20025,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20026,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20027,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20028,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20029,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20030,'00001001','内回り;外回り');
INSERT INTO rosen_direction VALUES(20001,'00001002','高尾方面');
INSERT INTO rosen_direction VALUES(20030,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20031,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20032,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20015,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20033,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20034,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20035,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20036,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20037,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20038,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20039,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20040,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20041,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20042,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20043,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20044,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20045,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20046,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20047,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20048,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20049,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20050,'00001002','東京方面;高尾方面');
INSERT INTO rosen_direction VALUES(20051,'00001002','東京方面');
INSERT INTO rosen_direction VALUES(20052,'00001003','大船方面');
INSERT INTO rosen_direction VALUES(20053,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20054,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20055,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20056,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20057,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20058,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20059,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20060,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20061,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20062,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20063,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20064,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20023,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20024,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20025,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20026,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20027,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20028,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20029,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20030,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20001,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20002,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20003,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20004,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20005,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20006,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20007,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20065,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20066,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20067,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20068,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20069,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20070,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20071,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20072,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20073,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20074,'00001003','大宮方面;大船方面');
INSERT INTO rosen_direction VALUES(20075,'00001003','大宮方面');
INSERT INTO rosen_direction VALUES(20001,'00002001','新大阪方面');
INSERT INTO rosen_direction VALUES(20007,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20127,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20128,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20129,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20130,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20131,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20132,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20133,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20134,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20135,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20136,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20137,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20138,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20139,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20140,'00002001','東京方面;新大阪方面');
INSERT INTO rosen_direction VALUES(20141,'00002001','東京方面');
INSERT INTO rosen_direction VALUES(20076,'00003001','渋谷方面');
INSERT INTO rosen_direction VALUES(20077,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20078,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20027,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20079,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20080,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20030,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20081,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20082,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20083,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20084,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20003,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20085,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20086,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20087,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20088,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20089,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20090,'00003001','浅草方面;渋谷方面');
INSERT INTO rosen_direction VALUES(20012,'00003001','浅草方面');
INSERT INTO rosen_direction VALUES(20019,'00003002','荻窪方面');
INSERT INTO rosen_direction VALUES(20091,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20092,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20093,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20094,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20031,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20095,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20096,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20001,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20084,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20097,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20098,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20087,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20032,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20099,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20100,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20101,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20015,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20102,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20103,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20104,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20105,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20106,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20107,'00003002','池袋方面;荻窪方面');
INSERT INTO rosen_direction VALUES(20036,'00003002','池袋方面');
INSERT INTO rosen_direction VALUES(20108,'00004001','成田空港方面');
INSERT INTO rosen_direction VALUES(20025,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20109,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20110,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20111,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20112,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20113,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20114,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20115,'00004001','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20116,'00004001','京成上野方面');
INSERT INTO rosen_direction VALUES(20110,'00004002','成田空港方面');
INSERT INTO rosen_direction VALUES(20115,'00004002','京成上野方面;成田空港方面');
INSERT INTO rosen_direction VALUES(20116,'00004002','京成上野方面');
INSERT INTO rosen_direction VALUES(20007,'00005001','横浜方面');
INSERT INTO rosen_direction VALUES(20117,'00005001','品川方面;横浜方面');
INSERT INTO rosen_direction VALUES(20118,'00005001','品川方面;横浜方面');
INSERT INTO rosen_direction VALUES(20072,'00005001','品川方面');
INSERT INTO rosen_direction VALUES(20117,'00005002','羽田空港方面');
INSERT INTO rosen_direction VALUES(20119,'00005002','京急蒲田方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20120,'00005002','京急蒲田方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20121,'00005002','京急蒲田方面');
INSERT INTO rosen_direction VALUES(20004,'00006001','羽田空港方面');
INSERT INTO rosen_direction VALUES(20122,'00006001','浜松町方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20123,'00006001','浜松町方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20124,'00006001','浜松町方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20119,'00006001','浜松町方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20120,'00006001','浜松町方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20125,'00006001','浜松町方面;羽田空港方面');
INSERT INTO rosen_direction VALUES(20126,'00006001','浜松町方面');
INSERT INTO rosen_direction VALUES(20142,'00007001','門真市方面');
INSERT INTO rosen_direction VALUES(20143,'00007001','大阪空港方面;門真市方面');
INSERT INTO rosen_direction VALUES(20144,'00007001','大阪空港方面;門真市方面');
INSERT INTO rosen_direction VALUES(20145,'00007001','大阪空港方面;門真市方面');
INSERT INTO rosen_direction VALUES(20146,'00007001','大阪空港方面');
INSERT INTO rosen_direction VALUES(20141,'00008001','千里中央方面');
INSERT INTO rosen_direction VALUES(20147,'00008001','なかもず方面;千里中央方面');
INSERT INTO rosen_direction VALUES(20148,'00008001','なかもず方面');
INSERT INTO rosen_direction VALUES(20148,'00008002','千里中央方面');
INSERT INTO rosen_direction VALUES(20149,'00008002','江坂方面;千里中央方面');
INSERT INTO rosen_direction VALUES(20150,'00008002','江坂方面;千里中央方面');
INSERT INTO rosen_direction VALUES(20144,'00008002','江坂方面');

-- Station pairs whose Shinkansen or air legs offer the travel pages.
INSERT INTO travel_station VALUES(20001,20141); -- 東京 > 新大阪
INSERT INTO travel_station VALUES(20141,20001); -- 新大阪 > 東京
INSERT INTO travel_station VALUES(20001,20140); -- 東京 > 京都
INSERT INTO travel_station VALUES(20140,20001); -- 京都 > 東京
INSERT INTO travel_station VALUES(20001,20137); -- 東京 > 名古屋
INSERT INTO travel_station VALUES(20137,20001); -- 名古屋 > 東京
INSERT INTO travel_station VALUES(20007,20141); -- 品川 > 新大阪
INSERT INTO travel_station VALUES(20141,20007); -- 新大阪 > 品川
INSERT INTO travel_station VALUES(20127,20141); -- 新横浜 > 新大阪
INSERT INTO travel_station VALUES(20141,20127); -- 新大阪 > 新横浜
INSERT INTO travel_station VALUES(20007,20140); -- 品川 > 京都
INSERT INTO travel_station VALUES(20140,20007); -- 京都 > 品川
INSERT INTO travel_station VALUES(20007,20137); -- 品川 > 名古屋
INSERT INTO travel_station VALUES(20137,20007); -- 名古屋 > 品川
INSERT INTO travel_station VALUES(20121,20142); -- 羽田空港第1・第2ターミナル > 大阪空港
INSERT INTO travel_station VALUES(20142,20121); -- 大阪空港 > 羽田空港第1・第2ターミナル
INSERT INTO travel_station VALUES(20125,20142); -- 羽田空港第1ターミナル > 大阪空港
INSERT INTO travel_station VALUES(20142,20125); -- 大阪空港 > 羽田空港第1ターミナル

INSERT INTO option_service VALUES('keisei_skyliner_ios','1','スカイライナーのチケット予約');

INSERT INTO revision VALUES('ver2','2025040101');

COMMIT;
