-- Schema of kaldorenDB.FDB, run by isql-fb right after CREATE DATABASE ... DEFAULT CHARACTER SET
-- NONE: texts are Windows-1252 bytes stored and returned unchanged.
--
-- No foreign keys and no triggers: a project load empties every table and replays rows in any
-- order, with the IDAdresse values the file holds. Primary keys keep one row per element; the
-- indexes serve the tree walk (children by Parent) and the link lookups.

CREATE SEQUENCE GEN_ADRESSE_ID;

-- The configuration header. SELECT * reads the columns in this order; ID is always 1.
CREATE TABLE infobase (
    Version          VARCHAR(10),
    Numero           INTEGER,
    VersionConfig    VARCHAR(10),
    NomConfig        VARCHAR(40),
    NomInstallateur  VARCHAR(40),
    Creation         DATE NOT NULL,
    Modification     DATE NOT NULL,
    ID               INTEGER NOT NULL PRIMARY KEY
);

CREATE TABLE typeadresse (
    IdType   INTEGER NOT NULL PRIMARY KEY,
    Libelle  VARCHAR(40)
);

CREATE TABLE typefonction (
    IDTypeFonction   INTEGER NOT NULL PRIMARY KEY,
    NOMTYPEFONCTION  VARCHAR(40)
);

-- Channel modes. Type is the channel direction word ("entree", "sortie", "commande",
-- "systeme"); Voie5 is 1 for the modes channel 5 of a module may take.
CREATE TABLE modedas (
    IDModeDas   INTEGER NOT NULL PRIMARY KEY,
    NomMode     VARCHAR(40),
    TexteMode   VARCHAR(80),
    NumeroMode  INTEGER,
    Type        VARCHAR(10),
    Voie5       INTEGER
);

-- One row per node of the equipment tree; IdType: 2 CMSI, 3 ECS, 4 rack, 5 bus, 6 module,
-- 7 channel, 8 function or UGA, 9 zone, 10 line device.
CREATE TABLE adresse (
    IDAdresse  INTEGER NOT NULL PRIMARY KEY,
    IdType     INTEGER,
    Parent     INTEGER,
    Adresse    INTEGER,
    Libelle    VARCHAR(40)
);
CREATE INDEX adresse_parent ON adresse (Parent);

CREATE TABLE cmsi (
    IdCMSI        INTEGER NOT NULL PRIMARY KEY,
    Sortie12      INTEGER DEFAULT 0,
    BlocETEhiver  INTEGER DEFAULT 0,
    CodNiv2       VARCHAR(4),
    CodNiv3       VARCHAR(4),
    OptionLogo    INTEGER DEFAULT 0,
    ImageLogo     VARCHAR(192),
    MaskDgt       INTEGER DEFAULT 0,
    MaskAno       INTEGER DEFAULT 0,
    OPT1          INTEGER DEFAULT 0,
    OPT2          INTEGER DEFAULT 0,
    OPT3          INTEGER DEFAULT 0,
    OPT4          INTEGER DEFAULT 0,
    OPT5          INTEGER DEFAULT 0
);

CREATE TABLE fonction (
    IDFonction       INTEGER NOT NULL PRIMARY KEY,
    IDTypeFonction   INTEGER,
    NumInterdiction  INTEGER DEFAULT 0,
    Synthese         INTEGER DEFAULT 0,
    Mirroir          INTEGER DEFAULT 0,
    Duree            INTEGER DEFAULT 0,
    Temporisation    INTEGER DEFAULT 0,
    ComUGA           INTEGER DEFAULT 0,
    FDO              INTEGER DEFAULT 0,
    OPT1             INTEGER DEFAULT 0,
    OPT2             INTEGER DEFAULT 0,
    OPT3             INTEGER DEFAULT 0,
    OPT4             INTEGER DEFAULT 0,
    OPT5             INTEGER DEFAULT 0
);

-- A channel's row is first inserted with its key alone, then completed by the channel editor.
CREATE TABLE voietrans (
    IDVoieTrans    INTEGER NOT NULL PRIMARY KEY,
    IdMode         INTEGER DEFAULT 0,
    TypeAdr        VARCHAR(40) DEFAULT 'collectif',
    EntreeNO       INTEGER DEFAULT 0,
    Duree          INTEGER DEFAULT 0,
    Temporisation  INTEGER DEFAULT 0,
    Reboucle       INTEGER DEFAULT 0,
    ModeSortie     VARCHAR(40) DEFAULT 'entree',
    Filtrage       INTEGER DEFAULT 0,
    NbKveb         INTEGER DEFAULT 0,
    OPT1           INTEGER DEFAULT 0,
    OPT2           INTEGER DEFAULT 0,
    OPT3           INTEGER DEFAULT 0,
    OPT4           INTEGER DEFAULT 0,
    OPT5           INTEGER DEFAULT 0
);

CREATE TABLE ecs (
    IdECS    INTEGER NOT NULL PRIMARY KEY,
    NumPort  INTEGER DEFAULT 0
);

CREATE TABLE zone (
    IdZone     INTEGER NOT NULL PRIMARY KEY,
    Tempo      INTEGER DEFAULT 0,
    NoBlocage  INTEGER DEFAULT 0
);

-- A row means AdresseMaitre drives AdresseEsclave. The same pair may appear twice.
CREATE TABLE matricage (
    AdresseMaitre   INTEGER,
    AdresseEsclave  INTEGER
);
CREATE INDEX matricage_maitre ON matricage (AdresseMaitre);
CREATE INDEX matricage_esclave ON matricage (AdresseEsclave);

SET TERM ^ ;

-- Literals for the dump lines. A saved project line may hold no ";" but its last, no "|" and no
-- double quote (the loader splits at ";", stops at "|", the save turns " into '), so a text
-- holding one of them, or a control character, is written as a hex literal X'...' of its bytes;
-- any other text as a quoted literal with ' doubled.
CREATE FUNCTION SQLTEXT (V VARCHAR(511)) RETURNS VARCHAR(1100)
AS
DECLARE N INTEGER;
DECLARE I INTEGER;
DECLARE B INTEGER;
DECLARE R VARCHAR(1100);
BEGIN
    IF (V IS NULL) THEN
        RETURN 'NULL';
    -- The bytes that force hex: ";", "|", the double quote and the control characters, DEL and
    -- the five bytes Windows-1252 leaves undefined included. SIMILAR TO is far quicker than a
    -- byte loop on the common plain label.
    IF (NOT V SIMILAR TO '%[' || ASCII_CHAR(0) || '-' || ASCII_CHAR(31) || ';|"' || ASCII_CHAR(127)
                         || ASCII_CHAR(129) || ASCII_CHAR(141) || ASCII_CHAR(143) || ASCII_CHAR(144)
                         || ASCII_CHAR(157) || ']%') THEN
        RETURN '''' || REPLACE(V, '''', '''''') || '''';
    R = 'X''';
    N = OCTET_LENGTH(V);
    I = 1;
    WHILE (I <= N) DO
    BEGIN
        B = ASCII_VAL(SUBSTRING(V FROM I FOR 1));
        R = R || SUBSTRING('0123456789ABCDEF' FROM B / 16 + 1 FOR 1)
              || SUBSTRING('0123456789ABCDEF' FROM MOD(B, 16) + 1 FOR 1);
        I = I + 1;
    END
    RETURN R || '''';
END^

CREATE FUNCTION SQLINT (V INTEGER) RETURNS VARCHAR(11)
AS
BEGIN
    RETURN COALESCE(CAST(V AS VARCHAR(11)), 'NULL');
END^

-- 'YYYY-MM-DD' whatever the session's date format.
CREATE FUNCTION SQLDATE (V DATE) RETURNS VARCHAR(12)
AS
BEGIN
    IF (V IS NULL) THEN
        RETURN 'NULL';
    RETURN '''' || LPAD(EXTRACT(YEAR FROM V), 4, '0') || '-' || LPAD(EXTRACT(MONTH FROM V), 2, '0')
        || '-' || LPAD(EXTRACT(DAY FROM V), 2, '0') || '''';
END^

-- Insert procedures: each creates the node's adresse row (identifier from GEN_ADRESSE_ID) and,
-- for the kinds that have one, its own row; it returns the new identifier.

-- Shared by the insert procedures: the adresse row of a new node. A missing parent becomes 0.
CREATE PROCEDURE NEW_ADRESSE (IDTYPE INTEGER, PARENT INTEGER, NUMERO INTEGER, LIBELLE VARCHAR(40))
RETURNS (IDADRESSE INTEGER)
AS
BEGIN
    IDADRESSE = GEN_ID(GEN_ADRESSE_ID, 1);
    INSERT INTO adresse (IDAdresse, IdType, Parent, Adresse, Libelle)
        VALUES (:IDADRESSE, :IDTYPE, COALESCE(:PARENT, 0), :NUMERO, :LIBELLE);
END^

-- The access codes are those the editor gives the new CMSI node (its settings); without them, the
-- panel's factory codes. A blank logo until the CMSI editor saves its own.
CREATE PROCEDURE INSERT_CMSI (LIBELLE VARCHAR(40), NUMERO INTEGER,
                              CODNIV2 VARCHAR(4) = 'DCAD', CODNIV3 VARCHAR(4) = 'ADAB')
RETURNS (IDADRESSE INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (2, 0, :NUMERO, :LIBELLE) RETURNING_VALUES :IDADRESSE;
    INSERT INTO cmsi (IdCMSI, Sortie12, BlocETEhiver, CodNiv2, CodNiv3, OptionLogo, ImageLogo,
                      MaskDgt, MaskAno, OPT1, OPT2, OPT3, OPT4, OPT5)
        VALUES (:IDADRESSE, 0, 0, :CODNIV2, :CODNIV3, 0,
                '0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-',
                0, 0, 0, 0, 0, 0, 0);
    SUSPEND;
END^

CREATE PROCEDURE INSERT_ECS (NUMERO INTEGER, LIBELLE VARCHAR(40))
RETURNS (ID_ECS INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (3, 0, :NUMERO, :LIBELLE) RETURNING_VALUES :ID_ECS;
    INSERT INTO ecs (IdECS, NumPort) VALUES (:ID_ECS, 0);
    SUSPEND;
END^

CREATE PROCEDURE INSERT_BUS (NUMERO INTEGER, LIBELLE VARCHAR(40), IDCMSI INTEGER)
RETURNS (ID_BUS INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (5, :IDCMSI, :NUMERO, :LIBELLE) RETURNING_VALUES :ID_BUS;
    SUSPEND;
END^

CREATE PROCEDURE INSERT_RACK (NUMERO INTEGER, IDCMSI INTEGER, LIBELLE VARCHAR(40))
RETURNS (IDRACK INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (4, :IDCMSI, :NUMERO, :LIBELLE) RETURNING_VALUES :IDRACK;
    SUSPEND;
END^

CREATE PROCEDURE INSERT_RTX4 (NUMERO INTEGER, IDBUS INTEGER, LIBELLE VARCHAR(40))
RETURNS (ID_RTX4 INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (6, :IDBUS, :NUMERO, :LIBELLE) RETURNING_VALUES :ID_RTX4;
    SUSPEND;
END^

CREATE PROCEDURE INSERT_VOIE (NUMERO INTEGER, IDRTX4 INTEGER, LIBELLE VARCHAR(40))
RETURNS (ID_VOIE INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (7, :IDRTX4, :NUMERO, :LIBELLE) RETURNING_VALUES :ID_VOIE;
    SUSPEND;
END^

CREATE PROCEDURE INSERTKVEB (NUMERO INTEGER, IDVOIE INTEGER, LIBELLE VARCHAR(40))
RETURNS (IDKVEB INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (10, :IDVOIE, :NUMERO, :LIBELLE) RETURNING_VALUES :IDKVEB;
    SUSPEND;
END^

CREATE PROCEDURE INSERT_ZONE (NUMERO INTEGER, IDECS INTEGER, LIBELLE VARCHAR(40))
RETURNS (ID_ZONE INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (9, :IDECS, :NUMERO, :LIBELLE) RETURNING_VALUES :ID_ZONE;
    INSERT INTO zone (IdZone, Tempo, NoBlocage) VALUES (:ID_ZONE, 0, 0);
    SUSPEND;
END^

-- VALEUR is the function's duration: 30 steps of 10 s for a new UGA, 0 otherwise.
CREATE PROCEDURE INSERT_FONCTION (NUMERO INTEGER, IDRACK INTEGER, LIBELLE VARCHAR(40),
                                  TYPEFONCTION INTEGER, VALEUR INTEGER)
RETURNS (ID_FONCTION INTEGER)
AS
BEGIN
    EXECUTE PROCEDURE NEW_ADRESSE (8, :IDRACK, :NUMERO, :LIBELLE) RETURNING_VALUES :ID_FONCTION;
    INSERT INTO fonction (IDFonction, IDTypeFonction, NumInterdiction, Synthese, Mirroir, Duree,
                          Temporisation, ComUGA, FDO, OPT1, OPT2, OPT3, OPT4, OPT5)
        VALUES (:ID_FONCTION, :TYPEFONCTION, 0, 0, 0, COALESCE(:VALEUR, 0), 0, 0, 0, 0, 0, 0, 0, 0);
    SUSPEND;
END^

-- Dump sources of the project save: one row per table row, each an INSERT statement on one line
-- that rebuilds the row exactly, in key order. CHAINE holds the widest line a row can give: every
-- text column full of bytes that force the hex form and every integer at its widest (the cmsi
-- line, near 700 bytes, is the longest), so whatever a load accepts saves again.

CREATE PROCEDURE DUMPINFOBASE RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO infobase (Version,Numero,VersionConfig,NomConfig,NomInstallateur,'
               || 'Creation,Modification,ID) VALUES (' || SQLTEXT(Version) || ',' || SQLINT(Numero)
               || ',' || SQLTEXT(VersionConfig) || ',' || SQLTEXT(NomConfig) || ','
               || SQLTEXT(NomInstallateur) || ',' || SQLDATE(Creation) || ','
               || SQLDATE(Modification) || ',' || SQLINT(ID) || ');'
        FROM infobase ORDER BY ID INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPTYPEADRESSE RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO typeadresse (IdType,Libelle) VALUES (' || SQLINT(IdType) || ','
               || SQLTEXT(Libelle) || ');'
        FROM typeadresse ORDER BY IdType INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPTYPEFONCTION RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO typefonction (IDTypeFonction,NOMTYPEFONCTION) VALUES ('
               || SQLINT(IDTypeFonction) || ',' || SQLTEXT(NOMTYPEFONCTION) || ');'
        FROM typefonction ORDER BY IDTypeFonction INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPMODEDAS RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO modedas (IDModeDas,NomMode,TexteMode,NumeroMode,Type,Voie5) VALUES ('
               || SQLINT(IDModeDas) || ',' || SQLTEXT(NomMode) || ',' || SQLTEXT(TexteMode) || ','
               || SQLINT(NumeroMode) || ',' || SQLTEXT(Type) || ',' || SQLINT(Voie5) || ');'
        FROM modedas ORDER BY IDModeDas INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPADRESSE RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES ('
               || SQLINT(IDAdresse) || ',' || SQLINT(IdType) || ',' || SQLINT(Parent) || ','
               || SQLINT(Adresse) || ',' || SQLTEXT(Libelle) || ');'
        FROM adresse ORDER BY IDAdresse INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPCMSI RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO cmsi (IdCMSI,Sortie12,BlocETEhiver,CodNiv2,CodNiv3,OptionLogo,ImageLogo,'
               || 'MaskDgt,MaskAno,OPT1,OPT2,OPT3,OPT4,OPT5) VALUES (' || SQLINT(IdCMSI) || ','
               || SQLINT(Sortie12) || ',' || SQLINT(BlocETEhiver) || ',' || SQLTEXT(CodNiv2) || ','
               || SQLTEXT(CodNiv3) || ',' || SQLINT(OptionLogo) || ',' || SQLTEXT(ImageLogo) || ','
               || SQLINT(MaskDgt) || ',' || SQLINT(MaskAno) || ',' || SQLINT(OPT1) || ','
               || SQLINT(OPT2) || ',' || SQLINT(OPT3) || ',' || SQLINT(OPT4) || ',' || SQLINT(OPT5)
               || ');'
        FROM cmsi ORDER BY IdCMSI INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPFCT RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO fonction (IDFonction,IDTypeFonction,NumInterdiction,Synthese,Mirroir,'
               || 'Duree,Temporisation,ComUGA,FDO,OPT1,OPT2,OPT3,OPT4,OPT5) VALUES ('
               || SQLINT(IDFonction) || ',' || SQLINT(IDTypeFonction) || ','
               || SQLINT(NumInterdiction) || ',' || SQLINT(Synthese) || ',' || SQLINT(Mirroir) || ','
               || SQLINT(Duree) || ',' || SQLINT(Temporisation) || ',' || SQLINT(ComUGA) || ','
               || SQLINT(FDO) || ',' || SQLINT(OPT1) || ',' || SQLINT(OPT2) || ',' || SQLINT(OPT3)
               || ',' || SQLINT(OPT4) || ',' || SQLINT(OPT5) || ');'
        FROM fonction ORDER BY IDFonction INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPVOIETRANS RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO voietrans (IDVoieTrans,IdMode,TypeAdr,EntreeNO,Duree,Temporisation,'
               || 'Reboucle,ModeSortie,Filtrage,NbKveb,OPT1,OPT2,OPT3,OPT4,OPT5) VALUES ('
               || SQLINT(IDVoieTrans) || ',' || SQLINT(IdMode) || ',' || SQLTEXT(TypeAdr) || ','
               || SQLINT(EntreeNO) || ',' || SQLINT(Duree) || ',' || SQLINT(Temporisation) || ','
               || SQLINT(Reboucle) || ',' || SQLTEXT(ModeSortie) || ',' || SQLINT(Filtrage) || ','
               || SQLINT(NbKveb) || ',' || SQLINT(OPT1) || ',' || SQLINT(OPT2) || ','
               || SQLINT(OPT3) || ',' || SQLINT(OPT4) || ',' || SQLINT(OPT5) || ');'
        FROM voietrans ORDER BY IDVoieTrans INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPECS RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO ecs (IdECS,NumPort) VALUES (' || SQLINT(IdECS) || ','
               || SQLINT(NumPort) || ');'
        FROM ecs ORDER BY IdECS INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPZONE RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO zone (IdZone,Tempo,NoBlocage) VALUES (' || SQLINT(IdZone) || ','
               || SQLINT(Tempo) || ',' || SQLINT(NoBlocage) || ');'
        FROM zone ORDER BY IdZone INTO :CHAINE
    DO SUSPEND;
END^

CREATE PROCEDURE DUMPMATRICAGE RETURNS (CHAINE VARCHAR(1024))
AS
BEGIN
    FOR SELECT 'INSERT INTO matricage (AdresseMaitre,AdresseEsclave) VALUES ('
               || SQLINT(AdresseMaitre) || ',' || SQLINT(AdresseEsclave) || ');'
        FROM matricage ORDER BY AdresseMaitre, AdresseEsclave INTO :CHAINE
    DO SUSPEND;
END^

SET TERM ; ^

COMMIT;
