#!/usr/bin/env python3
"""Writes data/demo.sql, the demonstration data, deterministically: python3 data/make_demo.py [OUTPUT]."""
import hmac, hashlib, random, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else __import__('os').path.join(__import__('os').path.dirname(__file__), 'demo.sql')
rnd = random.Random(20261212)
out = []


def w(s=''):
    out.append(s)


def q(v):
    """SQL literal."""
    if v is None:
        return 'NULL'
    if isinstance(v, Raw):
        return v.s
    if isinstance(v, bool):
        return '1' if v else '0'
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return ('%.4f' % v).rstrip('0').rstrip('.') if v != int(v) else str(int(v))
    return "'" + str(v).replace("'", "''") + "'"


class Raw:
    def __init__(self, s):
        self.s = s


def day(n, hhmm=None):
    """Date n days before today, optionally with a time of day."""
    base = 'CURRENT_DATE' if n == 0 else ('CURRENT_DATE - %d' % n if n > 0 else 'CURRENT_DATE + %d' % (-n))
    if hhmm is None:
        return Raw(base)
    return Raw("%s + TIME '%s:00'" % (base, hhmm))


def insert(table, row):
    cols = [k for k, v in row.items() if v is not None]
    w('INSERT INTO %s (%s) VALUES (%s);' % (table, ', '.join(cols), ', '.join(q(row[c]) for c in cols)))


def money(x):
    return round(x + 1e-9, 2)


def fr(x):
    return ('%.2f' % x).replace('.', ',')


# ------------------------------------------------------------------ reference data
SITES = [
    # id, name, street, cp, city, phone, code prefix for invoices
    (1, 'Cadrelle Lyon', 'ZI Mi-Plaine', '12 rue du Dauphiné', '69800', 'Saint-Priest', '04 72 23 45 10', 'LYO'),
    (2, 'Cadrelle Grenoble', 'Parc d\'activités Sud', '8 avenue de l\'Industrie', '38130', 'Échirolles', '04 76 09 31 20', 'GRE'),
]

# client: name, main street, cp, city, country, phone, e-mail, addresses[(name, street, cp, city, country, hours)]
CLIENTS = [
    ('Fromagerie Perrin', '14 rue Carnot', '74000', 'Annecy', 'France', '04 50 45 12 80', 'commandes@fromagerie-perrin.fr', [
        ('Fromagerie Perrin Annecy', '14 rue Carnot', '74000', 'Annecy', 'France', '7h-12h / 14h-18h'),
        ('Perrin Chamonix', '102 rue du Docteur Paccard', '74400', 'Chamonix-Mont-Blanc', 'France', '8h-12h'),
        ('Perrin Val-d\'Isère', 'Avenue Olympique', '73150', 'Val-d\'Isère', 'France', '9h-12h'),
        ('Perrin Bourg-Saint-Maurice', '35 Grande Rue', '73700', 'Bourg-Saint-Maurice', 'France', '8h-12h'),
    ]),
    ('Meubles Rousseau', '27 boulevard Jules Verne', '44000', 'Nantes', 'France', '02 40 49 77 10', 'logistique@meubles-rousseau.fr', [
        ('Meubles Rousseau Nantes', '27 boulevard Jules Verne', '44000', 'Nantes', 'France', '8h-17h'),
        ('Meubles Rousseau Rennes', '4 rue de Lorient', '35000', 'Rennes', 'France', '9h-12h / 14h-17h'),
    ]),
    ('Imprimerie Lambert', '61 rue Nationale', '59000', 'Lille', 'France', '03 20 54 18 33', 'contact@imprimerie-lambert.fr', [
        ('Imprimerie Lambert', '61 rue Nationale', '59000', 'Lille', 'France', '8h-16h'),
        ('Lambert Roubaix', '12 rue de l\'Épeule', '59100', 'Roubaix', 'France', '8h-12h'),
    ]),
    ('Vins Fabre et Fils', '9 quai des Chartrons', '33000', 'Bordeaux', 'France', '05 56 81 40 27', 'expeditions@vins-fabre.fr', [
        ('Chai Fabre', '9 quai des Chartrons', '33000', 'Bordeaux', 'France', '8h-12h / 13h30-17h'),
        ('Cave Fabre Paris', '18 rue de Miromesnil', '75008', 'Paris', 'France', '10h-19h'),
    ]),
    ('Quincaillerie Dubois', '45 allée Jean Jaurès', '31000', 'Toulouse', 'France', '05 61 62 39 05', 'achats@quincaillerie-dubois.fr', [
        ('Quincaillerie Dubois', '45 allée Jean Jaurès', '31000', 'Toulouse', 'France', '7h30-18h'),
        ('Dubois Dépôt Minimes', '150 avenue des Minimes', '31100', 'Toulouse', 'France', '8h-12h'),
    ]),
    ('Laboratoires Mercier', '220 avenue du Prado', '13008', 'Marseille', 'France', '04 91 77 25 60', 'reception@labo-mercier.fr', [
        ('Laboratoires Mercier', '220 avenue du Prado', '13008', 'Marseille', 'France', '8h-17h'),
        ('Mercier Aix', '5 rue Fernand Dol', '13100', 'Aix-en-Provence', 'France', '9h-16h'),
        ('Mercier Nice', '31 boulevard Gambetta', '06000', 'Nice', 'France', '9h-12h'),
    ]),
    ('Textiles Garnier', '8 rue du Jeu des Enfants', '67000', 'Strasbourg', 'France', '03 88 32 14 70', 'contact@textiles-garnier.fr', [
        ('Textiles Garnier', '8 rue du Jeu des Enfants', '67000', 'Strasbourg', 'France', '8h-17h'),
        ('Garnier Mulhouse', '17 rue de la Moselle', '68100', 'Mulhouse', 'France', '8h-12h'),
    ]),
    ('Électroménager Chevalier', '112 rue de Charenton', '75012', 'Paris', 'France', '01 43 07 52 18', 'livraisons@chevalier-electro.fr', [
        ('Chevalier Paris 12', '112 rue de Charenton', '75012', 'Paris', 'France', '9h-18h'),
        ('Chevalier Saint-Denis', '3 rue Gabriel Péri', '93200', 'Saint-Denis', 'France', '8h-16h'),
        ('Chevalier Créteil', '10 avenue du Général de Gaulle', '94000', 'Créteil', 'France', '9h-17h'),
        ('Chevalier Nanterre', '25 rue Salvador Allende', '92000', 'Nanterre', 'France', '8h-12h'),
    ]),
    ('Papeterie Blanc', '19 rue de la Liberté', '21000', 'Dijon', 'France', '03 80 30 22 41', 'commandes@papeterie-blanc.fr', [
        ('Papeterie Blanc', '19 rue de la Liberté', '21000', 'Dijon', 'France', '9h-19h'),
    ]),
    ('Cycles Fontaine', '7 place de Jaude', '63000', 'Clermont-Ferrand', 'France', '04 73 93 11 58', 'atelier@cycles-fontaine.fr', [
        ('Cycles Fontaine Clermont', '7 place de Jaude', '63000', 'Clermont-Ferrand', 'France', '9h-19h'),
        ('Cycles Fontaine Grenoble', '41 cours Jean Jaurès', '38000', 'Grenoble', 'France', '10h-19h'),
        ('Fontaine Villard-de-Lans', '90 avenue Général de Gaulle', '38250', 'Villard-de-Lans', 'France', '9h-12h'),
    ]),
    ('Brauerei Hoffmann', 'Bayerstraße 21', '80335', 'München', 'Allemagne', '+49 89 5501 230', 'versand@hoffmann-brau.de', [
        ('Brauerei Hoffmann', 'Bayerstraße 21', '80335', 'München', 'Allemagne', '7h-15h'),
    ]),
    ('Ferramenta Rossi', 'Via Po 18', '10123', 'Torino', 'Italie', '+39 011 812 4477', 'ordini@ferramenta-rossi.it', [
        ('Ferramenta Rossi Torino', 'Via Po 18', '10123', 'Torino', 'Italie', '8h-17h'),
        ('Rossi Milano', 'Via Tortona 33', '20144', 'Milano', 'Italie', '8h-12h'),
    ]),
]

SUPPLIERS = [
    ('Emballages Roche', '31 boulevard Joliot-Curie', '69200', 'Vénissieux', 'France', '04 78 70 12 90', 'ventes@emballages-roche.fr'),
    ('Palettes Bois Dauphiné', '2 route de Grenoble', '38500', 'Voiron', 'France', '04 76 05 48 32', 'contact@palettes-dauphine.fr'),
    ('Rhône Carburants Services', '84 avenue Jean Jaurès', '69007', 'Lyon', 'France', '04 78 58 63 11', 'pro@rhone-carburants.fr'),
]

MODELS = ['Methode ZEDUdoze', 'Methode Plancher', 'Palettes', 'Methode Palettes', 'Messagerie 01', 'Messagerie 02',
          'Messagerie 03', 'Messagerie 04', 'Regional', 'UPSDocs', 'UPS', 'UPSMonoColis', 'UPSMultiColis', 'petitsColis']

# name, model, favori, street, cp, city, phone, fax, stamp, fuel %, increase %, regional surcharge
CARRIERS = [
    ('Transports Martin Europe', 'Methode ZEDUdoze', 'oui', '15 rue de l\'Industrie', '69330', 'Meyzieu', '04 78 31 40 40', '04 78 31 40 41', 0, 12.5, 0, 0),
    ('Plateaux Rhône-Alpes', 'Methode Plancher', 'oui', '5 chemin du Charbonnier', '69800', 'Saint-Priest', '04 72 28 10 10', '04 72 28 10 11', 0, 11, 0, 25),
    ('Palettes Express Lyonnais', 'Palettes', 'oui', '88 route de Vienne', '69008', 'Lyon', '04 78 00 22 50', '04 78 00 22 51', 3, 9.5, 0, 18),
    ('Bernard Palettes', 'Methode Palettes', 'oui', '12 rue Ampère', '38100', 'Grenoble', '04 76 44 70 70', '04 76 44 70 71', 2.5, 10, 2, 0),
    ('Messagerie Durand', 'Messagerie 01', 'oui', '40 rue Marcel Mérieux', '69007', 'Lyon', '04 72 73 05 05', '04 72 73 05 06', 1.5, 14, 0, 12),
    ('Fret Dauphiné', 'Messagerie 02', 'oui', '3 avenue de Grugliasco', '38130', 'Échirolles', '04 76 23 90 00', '04 76 23 90 01', 2, 13, 0, 10),
    ('Messageries du Centre', 'Messagerie 03', 'oui', '77 rue de l\'Oradou', '63000', 'Clermont-Ferrand', '04 73 26 33 00', '04 73 26 33 01', 2, 12, 3.5, 15),
    ('Alpes Messagerie', 'Messagerie 04', 'oui', '260 rue de la Chartreuse', '73000', 'Chambéry', '04 79 69 41 41', '04 79 69 41 42', 2, 12, 0, 0),
    ('Transports Girard', 'Regional', 'oui', '9 rue des Frères Lumière', '69720', 'Saint-Bonnet-de-Mure', '04 78 40 60 60', '04 78 40 60 61', 0, 10, 0, 20),
    ('Courrier Express Documents', 'UPSDocs', 'oui', '1 rue du Courrier', '69125', 'Colombier-Saugnieu', '04 72 22 80 80', '04 72 22 80 81', 0, 18, 0, 0),
    ('Express Colis Monde', 'UPS', 'oui', '14 avenue de l\'Europe', '69125', 'Colombier-Saugnieu', '04 72 22 81 00', '04 72 22 81 01', 0, 18.5, 0, 0),
    ('Monocolis Rapide', 'UPSMonoColis', 'oui', '6 rue de Genève', '69100', 'Villeurbanne', '04 78 85 12 12', '04 78 85 12 13', 0, 16, 0, 0),
    ('Multicolis Rapide', 'UPSMultiColis', 'oui', '6 bis rue de Genève', '69100', 'Villeurbanne', '04 78 85 13 13', '04 78 85 13 14', 0, 16, 0, 0),
    ('Petits Colis Service', 'petitsColis', 'oui', '21 rue Pasteur', '38000', 'Grenoble', '04 76 46 12 34', '04 76 46 12 35', 0.8, 8, 0, 0),
    ('Transports Cadrelle', 'Regional', 'Principal', 'ZI Mi-Plaine, 12 rue du Dauphiné', '69800', 'Saint-Priest', '04 72 23 45 00', '04 72 23 45 01', 0, 0, 0, 0),
    ('Enlèvement', None, 'non', '', '', '', '', '', 0, 0, 0, 0),
    ('Transports Lefèvre', None, 'non', '3 rue des Tanneurs', '42000', 'Saint-Étienne', '04 77 32 15 15', '04 77 32 15 16', 0, 0, 0, 0),
]

DRIVERS = [
    ('Jojo', 'Bernard', 'Joseph', '06 12 45 78 90', 'j.bernard@cadrelle.fr', 'Permis C et CE, FIMO à jour.'),
    ('Max', 'Petit', 'Maxime', '06 23 56 89 01', 'm.petit@cadrelle.fr', 'Préfère les tournées du matin.'),
    ('Lulu', 'Roux', 'Lucien', '06 34 67 90 12', 'l.roux@cadrelle.fr', 'Habilité ADR.'),
    ('Nico', 'Faure', 'Nicolas', '06 45 78 01 23', 'n.faure@cadrelle.fr', 'Dépôt de Grenoble.'),
    ('Sam', 'André', 'Samuel', '06 56 89 12 34', 's.andre@cadrelle.fr', 'Remplaçant le week-end.'),
]
VEHICLES = [
    ('Porteur 19T bleu', 'GH-452-KL', 'Renault Trucks', 'D Wide 19T'),
    ('Semi Scania', 'FR-218-PX', 'Scania', 'R 450'),
    ('Fourgon 12m3', 'EK-771-AB', 'Renault', 'Master'),
    ('Porteur 7,5T', 'DZ-903-QM', 'Iveco', 'Eurocargo 75E'),
    ('Hayon 12T', 'FB-380-TS', 'MAN', 'TGL 12.250'),
]

# postal code, city, country, insee, region code, latitude, longitude, region
POSTAL = [
    ('69800', 'Saint-Priest', 'France', '69290', '84', '45.6962', '4.9440', 'Auvergne-Rhône-Alpes'),
    ('69003', 'Lyon', 'France', '69383', '84', '45.7597', '4.8590', 'Auvergne-Rhône-Alpes'),
    ('69007', 'Lyon', 'France', '69387', '84', '45.7450', '4.8420', 'Auvergne-Rhône-Alpes'),
    ('69008', 'Lyon', 'France', '69388', '84', '45.7370', '4.8690', 'Auvergne-Rhône-Alpes'),
    ('69200', 'Vénissieux', 'France', '69259', '84', '45.6975', '4.8868', 'Auvergne-Rhône-Alpes'),
    ('38130', 'Échirolles', 'France', '38151', '84', '45.1436', '5.7184', 'Auvergne-Rhône-Alpes'),
    ('38000', 'Grenoble', 'France', '38185', '84', '45.1885', '5.7245', 'Auvergne-Rhône-Alpes'),
    ('38100', 'Grenoble', 'France', '38185', '84', '45.1700', '5.7300', 'Auvergne-Rhône-Alpes'),
    ('38250', 'Villard-de-Lans', 'France', '38548', '84', '45.0711', '5.5536', 'Auvergne-Rhône-Alpes'),
    ('38250', 'Corrençon-en-Vercors', 'France', '38129', '84', '45.0297', '5.5253', 'Auvergne-Rhône-Alpes'),
    ('38500', 'Voiron', 'France', '38563', '84', '45.3643', '5.5890', 'Auvergne-Rhône-Alpes'),
    ('73000', 'Chambéry', 'France', '73065', '84', '45.5646', '5.9178', 'Auvergne-Rhône-Alpes'),
    ('73150', 'Val-d\'Isère', 'France', '73304', '84', '45.4485', '6.9806', 'Auvergne-Rhône-Alpes'),
    ('73700', 'Bourg-Saint-Maurice', 'France', '73054', '84', '45.6186', '6.7695', 'Auvergne-Rhône-Alpes'),
    ('73700', 'Séez', 'France', '73285', '84', '45.6236', '6.8003', 'Auvergne-Rhône-Alpes'),
    ('74000', 'Annecy', 'France', '74010', '84', '45.8992', '6.1294', 'Auvergne-Rhône-Alpes'),
    ('74400', 'Chamonix-Mont-Blanc', 'France', '74056', '84', '45.9237', '6.8694', 'Auvergne-Rhône-Alpes'),
    ('63000', 'Clermont-Ferrand', 'France', '63113', '84', '45.7772', '3.0870', 'Auvergne-Rhône-Alpes'),
    ('75008', 'Paris', 'France', '75108', '11', '48.8763', '2.3183', 'Île-de-France'),
    ('75011', 'Paris', 'France', '75111', '11', '48.8590', '2.3800', 'Île-de-France'),
    ('75012', 'Paris', 'France', '75112', '11', '48.8412', '2.3876', 'Île-de-France'),
    ('92000', 'Nanterre', 'France', '92050', '11', '48.8924', '2.2071', 'Île-de-France'),
    ('93200', 'Saint-Denis', 'France', '93066', '11', '48.9362', '2.3574', 'Île-de-France'),
    ('94000', 'Créteil', 'France', '94028', '11', '48.7904', '2.4556', 'Île-de-France'),
    ('44000', 'Nantes', 'France', '44109', '52', '47.2184', '-1.5536', 'Pays de la Loire'),
    ('35000', 'Rennes', 'France', '35238', '53', '48.1173', '-1.6778', 'Bretagne'),
    ('59000', 'Lille', 'France', '59350', '32', '50.6292', '3.0573', 'Hauts-de-France'),
    ('59100', 'Roubaix', 'France', '59512', '32', '50.6942', '3.1746', 'Hauts-de-France'),
    ('33000', 'Bordeaux', 'France', '33063', '75', '44.8378', '-0.5792', 'Nouvelle-Aquitaine'),
    ('31000', 'Toulouse', 'France', '31555', '76', '43.6047', '1.4442', 'Occitanie'),
    ('31100', 'Toulouse', 'France', '31555', '76', '43.5800', '1.4000', 'Occitanie'),
    ('13008', 'Marseille', 'France', '13208', '93', '43.2410', '5.3800', 'Provence-Alpes-Côte d\'Azur'),
    ('13100', 'Aix-en-Provence', 'France', '13001', '93', '43.5297', '5.4474', 'Provence-Alpes-Côte d\'Azur'),
    ('06000', 'Nice', 'France', '06088', '93', '43.7102', '7.2620', 'Provence-Alpes-Côte d\'Azur'),
    ('67000', 'Strasbourg', 'France', '67482', '44', '48.5734', '7.7521', 'Grand Est'),
    ('68100', 'Mulhouse', 'France', '68224', '44', '47.7508', '7.3359', 'Grand Est'),
    ('21000', 'Dijon', 'France', '21231', '27', '47.3220', '5.0415', 'Bourgogne-Franche-Comté'),
]

# distance in km from each site's department to each destination department, for the grids
DIST = {  # dep: (from Lyon, from Grenoble)
    '69': (15, 105), '38': (100, 15), '73': (105, 60), '74': (140, 110), '63': (165, 280), '21': (195, 300),
    '75': (465, 570), '92': (470, 575), '93': (470, 575), '94': (465, 570), '44': (620, 780), '35': (720, 830),
    '59': (690, 800), '33': (550, 650), '31': (540, 530), '13': (315, 300), '06': (470, 330), '67': (490, 530),
    '68': (400, 440),
}
FOREIGN = {('80', 'Allemagne'): (750, 820), ('10', 'Italie'): (300, 230), ('20', 'Italie'): (440, 370)}
REGION_DEPS = [('75', 'Paris'), ('77', 'Seine-et-Marne'), ('78', 'Yvelines'), ('91', 'Essonne'),
               ('92', 'Hauts-de-Seine'), ('93', 'Seine-St-Denis'), ('94', 'Val-de-Marne'), ('95', 'Val-d\'Oise')]

NATURES = [('Palettes', 25), ('Colis divers', 18), ('Pièces détachées', 11), ('Vins', 9), ('Mobilier', 7),
           ('Produits frais', 6), ('Papier', 5), ('Textile', 4), ('Vélos', 3), ('Documents', 2)]


# ------------------------------------------------------------------ tariff grids by model
def cols():
    names = [chr(c) for c in range(ord('A'), ord('Z') + 1)]
    return ['P' + n for n in names] + ['PA' + n for n in names]


COLS = cols()


def grid_values(model, f):
    """Price columns of one grid row for a distance factor f."""
    r = lambda x: money(x * f)
    if model == 'Messagerie 01':
        v = [18, 24, 30, 36, 42, 50, 62, 70, 60, 52, 46]
    elif model == 'Messagerie 02':
        v = [17, 23, 28, 33, 38, 43, 48, 53, 58, 64, 55]
    elif model == 'Messagerie 03':
        v = [19, 25, 31, 37, 43, 49, 55, 61, 67, 72, 62, 55, 49, 44, 40, 37]
    elif model == 'Messagerie 04':
        v = [20, 26, 32, 38, 44, 50, 56, 62, 68, 74, 66, 58, 52, 47]
    elif model in ('Palettes', 'Methode Palettes'):
        price = lambda n: 62 * n ** 0.86
        counts = list(range(1, 13)) + [14, 13] + list(range(15, 34)) + [38]
        v = [price(n) for n in counts]
    elif model == 'Methode Plancher':
        lengths = [1.2, 1.6, 2.0, 2.5, 2.8, 3.0, 3.5, 4.0, 4.5, 4.8, 5.0, 5.5, 6.0, 6.5, 6.8, 7.0, 7.5, 8.0, 8.5, 8.8,
                   9.0, 9.5, 10.0, 10.5, 10.8, 11.0, 11.5, 12.0, 13.4]
        v = [95 + 78 * L for L in lengths]
    elif model == 'Regional':
        v = [45, 28, 22, 19, 17, 15, 14, 13, 1250]
    elif model == 'Methode ZEDUdoze':
        v = [180, 160, 145, 130, 115, 105, 95]
    elif model == 'UPSDocs':
        v = [12, 15, 18, 21, 24, 27]
    elif model == 'UPS':
        bands = [0.5 * i for i in range(1, 21)] + list(range(11, 21)) + list(range(22, 31, 2)) + list(range(35, 71, 5))
        v = [9 + 1.6 * kg for kg in bands] + [1.45, 110]
    elif model == 'UPSMonoColis':
        bands = list(range(1, 11)) + list(range(12, 31, 2)) + [40, 50, 60, 70]
        v = [10 + 1.5 * kg for kg in bands]
    elif model == 'UPSMultiColis':
        bands = [5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200]
        v = [25 + 1.2 * kg for kg in bands] + [1.1, 240]
    elif model == 'petitsColis':
        v = [6.5 + 0.9 * kg for kg in range(1, 31)]
    else:
        raise ValueError(model)
    return [r(x) for x in v]


def factor(dist):
    return 1 + dist / 800.0


# ------------------------------------------------------------------ header
w('/*')
w('  Cadrelle Transport: demonstration data.')
w('')
w('  Played after schema.sql on a new database. Dates are relative to CURRENT_DATE so that the data stays')
w('  current, the users "admin" and "dupont" have the passwords "admin" and "dupont". docs/schema.md sums up')
w('  what the data holds. Generated by data/make_demo.py: change that script and run it again.')
w('*/')
w()

# ------------------------------------------------------------------ companies
ent_id = 0
addr_id = 0
contact_id = 0
cat_counter = {'Clients': 0, 'Sites': 0, 'Fournisseurs': 0, 'Transporteurs': 0}
companies = {}   # name -> dict(id, code, category, ...)
companies_siret = {}  # id -> SIRET
addresses = []   # dicts


def company(category, name, street, cp, city, country, phone, fax=None, mail=None, favori='oui', siret=None,
            compte=None, web=None, ape=None, comment=None, rue2=None):
    global ent_id
    ent_id += 1
    cat_counter[category] += 1
    code = category[:3] + '%010d' % cat_counter[category]
    insert('ENTREPRISES', dict(ID=ent_id, COMPTE_EXTERNE=compte, SIRET=siret, NOM=name, RUE_1=street, RUE_2=rue2,
                               CODE_POSTAL=cp, VILLE=city, PAYS=country, TELEPHONE=phone, TELECOPIE=fax, E_MAIL=mail,
                               COMMENT=comment, SITE_WEB=web, FAVORI=favori, APE=ape))
    insert('ENTREPRISES_CATEGORIES', dict(ID_ENTREPRISES=ent_id, ID_COURANT=code, CATEGORIES=category))
    if siret:
        companies_siret[ent_id] = siret
    c = dict(id=ent_id, code=code, category=category, name=name, street=street, cp=cp, city=city, country=country,
             phone=phone, fax=fax, mail=mail, addresses=[])
    companies[name] = c
    return c


def address(c, name, street, cp, city, country, phone=None, hours=None, infos1=None, infos2=None, rue2=None,
            mail=None):
    global addr_id
    addr_id += 1
    insert('ENTREPRISES_ADRESSES', dict(ID=addr_id, ID_ENTREPRISES=c['id'], ID_COURANT=c['code'], NOM=name,
                                        RUE_1=street, RUE_2=rue2, DEPARTEMENT=cp, VILLE=city, PAYS=country,
                                        TELEPHONE=phone, E_MAIL=mail, HORAIRES=hours, INFOS_1=infos1,
                                        INFOS_2=infos2))
    a = dict(id=addr_id, company=c, name=name, street=street, rue2=rue2, cp=cp, city=city, country=country,
             phone=phone, hours=hours, infos1=infos1, infos2=infos2, mail=mail)
    c['addresses'].append(a)
    addresses.append(a)
    return a


def contact(c, surnom, nom, prenom, phone, mail, comment=None):
    global contact_id
    contact_id += 1
    insert('ENTREPRISES_CONTACTS', dict(ID=contact_id, ID_ENTREPRISES=c['id'], SURNOM=surnom, NOM=nom,
                                        PRENOM=prenom, TELEPHONE=phone, COURRIEL=mail, COMMENTAIRE=comment))


w('/* ---------------------------------------------------------------- sites (address 1 is the main site) */')
site_list = []
for sid, name, rue2, street, cp, city, phone, prefix in SITES:
    c = company('Sites', name, street, cp, city, 'France', phone, fax=phone[:-2] + '99',
                mail='exploitation.%s@cadrelle.fr' % city.lower().replace('é', 'e').replace('-', ''),
                siret='8123456780%04d' % (10 + sid), ape='4941A', web='www.cadrelle.fr', rue2=rue2,
                comment='Dépôt et quais de chargement.')
    assert c['id'] == sid
    a = address(c, name, street, cp, city, 'France', phone=phone, hours='6h-20h du lundi au vendredi',
                infos1='Quais 1 à 6, hauteur 1,20 m', infos2='Badge à l\'accueil', rue2=rue2)
    assert a['id'] == sid
    c['prefix'] = prefix
    site_list.append(c)
w("UPDATE ENTREPRISES SET PIED_FACTURE = 'Cadrelle Transport SAS au capital de 250 000 €. Pénalités de retard : "
  "trois fois le taux d''intérêt légal. Indemnité forfaitaire pour frais de recouvrement : 40 €.' "
  "WHERE ID IN (1, 2);")
w()

w('/* ---------------------------------------------------------------- clients and their delivery addresses */')
client_list = []
for i, (name, street, cp, city, country, phone, mail, addrs) in enumerate(CLIENTS):
    c = company('Clients', name, street, cp, city, country, phone, fax=None, mail=mail,
                siret='4%08d%05d' % (31415926 + i * 7919, 10 + i) if country == 'France' else None,
                web='www.' + mail.split('@')[1], comment='Client depuis %d.' % (2012 + i % 9))
    for n, (an, ast, acp, aci, aco, hours) in enumerate(addrs):
        address(c, an, ast, acp, aci, aco, phone=phone, hours=hours,
                infos1='Prévenir 1 h avant la livraison' if n == 0 else 'Accès par la cour',
                infos2='Hayon obligatoire' if n % 2 else None, mail=mail)
    client_list.append(c)
w()

w('/* ---------------------------------------------------------------- suppliers */')
supplier_list = []
for name, street, cp, city, country, phone, mail in SUPPLIERS:
    c = company('Fournisseurs', name, street, cp, city, country, phone, mail=mail, compte='CL%05d' % (ent_id * 37))
    address(c, name, street, cp, city, country, phone=phone, hours='8h-12h / 13h30-17h')
    supplier_list.append(c)
w()

w('/* ---------------------------------------------------------------- carriers */')
carrier_list = []
for (name, model, favori, street, cp, city, phone, fax, stamp, fuel, incr, trp) in CARRIERS:
    c = company('Transporteurs', name, street or None, cp or None, city or None, 'France' if cp else None,
                phone or None, fax=fax or None, favori=favori,
                siret=('5%08d%05d' % (10203040 + len(carrier_list) * 1409, 17)) if cp and favori != 'Principal' else None,
                mail=None if not cp else 'exploitation@%s.fr' % name.lower().replace(' ', '-').replace('\'', '')
                .replace('é', 'e').replace('è', 'e').replace('ô', 'o'),
                compte='CDR-%04d' % (ent_id * 13) if model else None,
                comment='Collecte par le client lui-même.' if name == 'Enlèvement' else None)
    c.update(model=model, favori=favori, stamp=stamp, fuel=fuel, incr=incr, trp=trp)
    carrier_list.append(c)
w()

w('/* ---------------------------------------------------------------- contacts */')
CONTACTS = [
    ('Fromagerie Perrin', 'Marie', 'Perrin', 'Marie', '04 50 45 12 81', 'm.perrin@fromagerie-perrin.fr', 'Gérante'),
    ('Fromagerie Perrin', 'Quai Annecy', 'Girod', 'Paul', '04 50 45 12 85', 'quai@fromagerie-perrin.fr', None),
    ('Meubles Rousseau', 'Logistique', 'Rousseau', 'Hélène', '02 40 49 77 12', 'h.rousseau@meubles-rousseau.fr', None),
    ('Imprimerie Lambert', 'François', 'Lambert', 'François', '03 20 54 18 30', 'f.lambert@imprimerie-lambert.fr', 'Directeur'),
    ('Vins Fabre et Fils', 'Chai', 'Fabre', 'Étienne', '05 56 81 40 20', 'e.fabre@vins-fabre.fr', 'Enlèvements le mardi'),
    ('Laboratoires Mercier', 'Réception', 'Mercier', 'Claire', '04 91 77 25 61', 'c.mercier@labo-mercier.fr', 'Produits sous température dirigée'),
    ('Textiles Garnier', 'Achats', 'Garnier', 'Luc', '03 88 32 14 71', 'l.garnier@textiles-garnier.fr', None),
    ('Électroménager Chevalier', 'Dispatch', 'Chevalier', 'Sophie', '01 43 07 52 10', 's.chevalier@chevalier-electro.fr', 'Rendez-vous obligatoire'),
    ('Cycles Fontaine', 'Atelier', 'Fontaine', 'Julien', '04 73 93 11 50', 'j.fontaine@cycles-fontaine.fr', None),
    ('Brauerei Hoffmann', 'Versand', 'Hoffmann', 'Klaus', '+49 89 5501 231', 'k.hoffmann@hoffmann-brau.de', 'Parle français'),
    ('Ferramenta Rossi', 'Ordini', 'Rossi', 'Giulia', '+39 011 812 4470', 'g.rossi@ferramenta-rossi.it', None),
    ('Messagerie Durand', 'Affrètement', 'Durand', 'Thierry', '04 72 73 05 07', 't.durand@messagerie-durand.fr', 'Ramasse avant 16h'),
    ('Alpes Messagerie', 'Exploitation', 'Blanc', 'Nathalie', '04 79 69 41 43', 'n.blanc@alpes-messagerie.fr', None),
    ('Transports Girard', 'Exploitation', 'Girard', 'Pascal', '04 78 40 60 62', 'p.girard@transports-girard.fr', None),
    ('Emballages Roche', 'Commercial', 'Roche', 'Isabelle', '04 78 70 12 91', 'i.roche@emballages-roche.fr', None),
]
for cn, surnom, nom, prenom, tel, mail, com in CONTACTS:
    contact(companies[cn], surnom, nom, prenom, tel, mail[:30], com)
w()

w('/* ---------------------------------------------------------------- billing data */')
fact_id = 0
billing = {}
for c in site_list:
    fact_id += 1
    row = dict(ID=fact_id, ID_ENTREPRISE=c['id'], F_SIREN='812345678', F_NOM='Cadrelle Transport SAS',
               F_RUE_1=c['street'], F_CODE_POSTAL=c['cp'], F_VILLE=c['city'], F_PAYS='France',
               F_RCS='RCS Lyon 812 345 678', F_CGA='Membre d\'un centre de gestion agréé',
               F_TVA='FR 45 812345678', F_TVA_INTRACOMMUNAUTAIRE='FR45812345678', F_ECHEANCE='30 jours fin de mois',
               F_PREFIXE=c['prefix'])
    insert('ENTREPRISES_FACTURATION', row)
    billing[c['id']] = row
# payment terms in words, printed on the invoices and written in their electronic form
TERMS = ['Virement à 45 jours fin de mois', 'Virement à 30 jours fin de mois', 'Virement à 60 jours date de facture',
         'Chèque à réception de facture']
FOREIGN_VAT = {'Allemagne': 'DE 129273398', 'Italie': 'IT 07643520567'}
for k, c in enumerate(client_list):
    fact_id += 1
    french = c['country'] == 'France'
    row = dict(ID=fact_id, ID_ENTREPRISE=c['id'],
               F_SIREN='4%08d' % (31415926 + c['id'] * 7919 % 1000) if french else None,
               F_NOM=c['name'], F_RUE_1=c['street'], F_CODE_POSTAL=c['cp'], F_VILLE=c['city'], F_PAYS=c['country'],
               F_TVA='FR %02d 4%08d' % (c['id'] * 7 % 97, c['id']) if french else FOREIGN_VAT[c['country']],
               F_ECHEANCE=TERMS[k % len(TERMS)])
    row['F_TVA_INTRACOMMUNAUTAIRE'] = row['F_TVA'].replace(' ', '')
    insert('ENTREPRISES_FACTURATION', row)
    billing[c['id']] = row
for c in carrier_list:
    siret = companies_siret.get(c['id'])
    if not siret:
        continue
    fact_id += 1
    siren = siret[:9]
    row = dict(ID=fact_id, ID_ENTREPRISE=c['id'], F_SIREN=siren, F_NOM=c['name'][:30], F_RUE_1=c['street'],
               F_CODE_POSTAL=c['cp'], F_VILLE=c['city'], F_PAYS='France',
               F_TVA_INTRACOMMUNAUTAIRE='FR%02d%s' % ((12 + 3 * (int(siren) % 97)) % 97, siren),
               F_ECHEANCE='Virement à 30 jours fin de mois')
    insert('ENTREPRISES_FACTURATION', row)
    billing[c['id']] = row
w()

# ------------------------------------------------------------------ carrier tariff data
w('/* ---------------------------------------------------------------- tariff models and surcharges of the carriers */')
t0_id = 0
for c in carrier_list:
    if not c['model']:
        continue
    t0_id += 1
    cod = c['model'] not in ('UPSDocs',)
    insert('TRANSPORTEURS0', dict(
        ID=t0_id, ID_ENTREPRISES=c['id'], EUROPALETTE=0, EUROPAL_DATE=day(365), EUROPAL_SOLDE=(t0_id * 7) % 20,
        T_MODELE=c['model'], T_TIMBRE=c['stamp'], T_MAJO_CARBURANT=c['fuel'],
        T_C_REMBOURSEMENT_FIXE=15 if cod else 0, T_C_REMBOURSEMENT_VARIABLE=3 if cod else 0,
        T_C_REMBOURSEMENT_FRACTION=500 if cod else None, T_ASSURANCE=1.5, T_ASSURANCE_FRACTION=1000,
        T_PORT_DU=8, T_DOMICILE=12, T_REGION_PARISIENNE=c['trp'], T_AUGMENTATION=c['incr']))
w()
w('-- Regional surcharge departments, keyed by the numeric company identifier of the carrier.')
reg_id = 0
for c in carrier_list:
    if c['trp']:
        for dep, depname in REGION_DEPS:
            reg_id += 1
            insert('TRANSPORTEUR0_REGION', dict(ID=reg_id, ID_ENTREPRISES=str(c['id']), DEP=dep, DEPARTEMENT=depname))
w()

w('/* ---------------------------------------------------------------- tariff grids: every carrier with a model,')
w('   from each site to every demonstration department ("toutes" the cities), the international per-tonne')
w('   and express grids also to Germany and Italy, "Messagerie 04" adds its mountain rows */')
tar_id = 0
for c in carrier_list:
    if not c['model']:
        continue
    model = c['model']
    for si, s in enumerate(site_list):
        dests = [(dep, 'France', d[si]) for dep, d in DIST.items()]
        if model in ('Methode ZEDUdoze', 'UPS', 'UPSDocs', 'UPSMonoColis', 'UPSMultiColis'):
            dests += [(dep, country, d[si]) for (dep, country), d in FOREIGN.items()]
        for dep, country, dist in dests:
            zones = [('toutes', 1.0)]
            if model == 'Messagerie 04' and dep in ('38', '73', '74'):
                zones += [('Montagne', 1.25), ('Haute montagne', 1.45)]
            for zone, zf in zones:
                tar_id += 1
                vals = grid_values(model, factor(dist) * zf)
                row = dict(ID=tar_id, ID_TRANSPORTEUR=c['code'], ID_ENTREPRISE=str(c['id']), E_DATE=day(200),
                           R_CODE_POSTAL=s['cp'], R_VILLE=s['city'], R_PAYS='France', L_DEPARTEMENT=dep,
                           L_VILLE=zone, L_PAYS=country)
                for col, v in zip(COLS, vals):
                    row[col] = v
                insert('TRANSPORT_TARIFS', row)
w()

w('-- Mountain and high-mountain localities of the "Messagerie 04" carrier.')
m04 = next(c for c in carrier_list if c['model'] == 'Messagerie 04')
for i, (cp, city) in enumerate([('73700', 'Bourg-Saint-Maurice'), ('73700', 'Séez'), ('38250', 'Villard-de-Lans'),
                                 ('38250', 'Corrençon-en-Vercors')], 1):
    insert('TRANSPORTEUR_MONTAGNE', dict(ID=i, CODE_POSTAL=cp, VILLE=city, PAYS='France', ID_TRANSPORTEUR=m04['code']))
for i, (cp, city) in enumerate([('73150', 'Val-d\'Isère'), ('74400', 'Chamonix-Mont-Blanc')], 1):
    insert('TRANSPORTEUR_HAUTE_MONTAGNE', dict(ID=i, CODE_POSTAL=cp, VILLE=city, PAYS='France',
                                               ID_TRANSPORTEUR=m04['code']))
w()

# ------------------------------------------------------------------ drivers, vehicles, users
w('/* ---------------------------------------------------------------- drivers and vehicles */')
for i, (surnom, nom, prenom, tel, mail, com) in enumerate(DRIVERS, 1):
    insert('CHAUFFEURS', dict(ID=i, ID_SITE=2 if surnom == 'Nico' else 1, SURNOM=surnom, NOM=nom, PRENOM=prenom,
                              TELEPHONE=tel, COURRIEL=mail, COMMENTAIRE=com))
for i, (nom, immat, marque, modele) in enumerate(VEHICLES, 1):
    insert('VEHICULES', dict(ID=i, ID_SITE=1 if i != 4 else 2, NOM=nom, IMMATRICULATION=immat, MARQUE=marque,
                             MODELE=modele))
w()

# ------------------------------------------------------------------ photos of the drivers and vehicles


def png(width, height, pixel):
    """A PNG picture (8-bit RGB) whose colour at (x, y) is pixel(x, y)."""
    import struct, zlib

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    raw = b''.join(b'\0' + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def portrait(background, shirt, skin=(236, 196, 160), hair=(70, 50, 35)):
    """A head-and-shoulders silhouette, 60 x 75."""
    def pixel(x, y):
        dx, dy = x - 30, y - 28
        if dx * dx + (dy + 9) * (dy + 9) <= 15 * 15 and y < 22:
            return hair
        if dx * dx / 13.0 ** 2 + dy * dy / 16.0 ** 2 <= 1:
            return skin
        if y > 50 and dx * dx / 27.0 ** 2 + (y - 78) ** 2 / 30.0 ** 2 <= 1:
            return shirt
        return background
    return png(60, 75, pixel)


def lorry(cab, body=(225, 225, 225)):
    """A lorry seen from the side, 96 x 54."""
    def pixel(x, y):
        for cx in (20, 74):
            if (x - cx) ** 2 + (y - 44) ** 2 <= 7 * 7:
                return (40, 40, 40)
        if 6 <= x <= 62 and 8 <= y <= 40:
            return body
        if 64 <= x <= 90 and 18 <= y <= 40:
            return (180, 215, 235) if 70 <= x <= 86 and 21 <= y <= 28 else cab
        if y >= 48:
            return (150, 150, 150)
        return (245, 248, 252)
    return png(96, 54, pixel)


w('-- Photos of the drivers and the vehicles.')
DRIVER_LOOKS = [((205, 225, 240), (40, 90, 160)), ((230, 220, 200), (160, 60, 50)), ((215, 235, 215), (60, 120, 70)),
                ((235, 215, 230), (110, 70, 140)), ((240, 235, 210), (70, 70, 80))]
for i, (background, shirt) in enumerate(DRIVER_LOOKS[:len(DRIVERS)], 1):
    w("UPDATE CHAUFFEURS SET PHOTO = x'%s' WHERE ID = %d;" % (portrait(background, shirt).hex().upper(), i))
VEHICLE_CABS = [(40, 90, 170), (190, 40, 40), (235, 235, 235), (70, 130, 80), (230, 150, 30)]
for i, cab in enumerate(VEHICLE_CABS[:len(VEHICLES)], 1):
    w("UPDATE VEHICULES SET PHOTO = x'%s' WHERE ID = %d;" % (lorry(cab).hex().upper(), i))
w()

w('/* ---------------------------------------------------------------- users: admin/admin and dupont/dupont')
w('   (MOT_DE_PASSE: HMAC-SHA512 of the password, key "tovek", in upper-case hexadecimal) */')


def digest(p):
    return hmac.new(b'tovek', p.encode('utf-8'), hashlib.sha512).hexdigest().upper()


insert('USERS', dict(ID_SITE=1, UTILISATEUR='admin', MOT_DE_PASSE=digest('admin'), ROLE='admin',
                     NOM='Administrateur', PRENOM='Cadrelle'))
insert('USERS', dict(ID_SITE=2, UTILISATEUR='dupont', MOT_DE_PASSE=digest('dupont'), ROLE='manager', NOM='Dupont',
                     PRENOM='Jean'))
w()

# ------------------------------------------------------------------ countries, postal codes, natures, parameters
w('/* ---------------------------------------------------------------- countries, postal codes, natures */')
for i, (p, occ, d) in enumerate([('France', 58, 0), ('Allemagne', 4, 12), ('Italie', 5, 3), ('Suisse', 3, 60),
                                 ('Belgique', 2, 90), ('Espagne', 2, 150)], 1):
    insert('PAYS', dict(ID=i, PAYS=p, DATE_ENR=day(d), OCCURRENCE=occ))
for i, (cp, city, country, insee, reg, lat, lon, region) in enumerate(POSTAL, 1):
    insert('CODESPOSTAUX', dict(ID=i, CODEPOSTAL=cp, VILLE=city, PAYS=country, CODEINSEE=insee, CODEREGION=reg,
                                LATITUDE=lat, LONGITUDE=lon, REGION=region))
for i, (n, occ) in enumerate(NATURES, 1):
    insert('LIVRAISONS_NATURE', dict(ID=i, NATURE=n, OCCURRENCE=occ, DATE_ENR=day(i * 3, '10:00')))
w()

w('/* ---------------------------------------------------------------- company parameters */')
for k, v in [('MONNAIE', '€'), ('LicTransport', '2019/84/0012345'), ('IDHost', '127.0.0.1'), ('IDPort', '5555'),
             ('TCPPassword', 'demo'), ('IBAN', 'FR7630006000011234567890189'), ('BIC', 'AGRIFRPPXXX')]:
    insert('SOCIETE', dict(NVARIABLE=k, DATA=v, TYPE=''))
w()

# ------------------------------------------------------------------ orders
NATURE_BY_KIND = {'pal': ['Palettes', 'Mobilier', 'Vins', 'Papier'], 'colis': ['Colis divers', 'Pièces détachées',
                                                                              'Textile', 'Produits frais', 'Vélos'],
                  'docs': ['Documents']}
by_model = {c['model']: c for c in carrier_list if c['model']}
principal = next(c for c in carrier_list if c['favori'] == 'Principal')
enlevement = companies['Enlèvement']
priced = [c for c in carrier_list if c['favori'] == 'oui' and c['model']]


def consignment(model):
    """Goods fitting the carrier's model: (parcels, kind, weight, floor metres, dimension)."""
    if model in ('Palettes', 'Methode Palettes', 'Methode Plancher', 'Regional', 'Methode ZEDUdoze'):
        n = rnd.choice([1, 1, 2, 2, 3, 4, 5, 6, 8, 10, 12, 14])
        wkg = n * rnd.choice([180, 250, 320, 400, 450]) if model != 'Methode Palettes' else n * rnd.choice([250, 400, 600])
        return n, 'palette(s)', wkg, round(n * 0.4 + 0.05, 1), '80x120x%d' % rnd.choice([100, 120, 150, 180])
    if model == 'UPSDocs':
        return 1, 'pli(s)', 1, 0.0, 'enveloppe A4'
    if model in ('UPS', 'UPSMonoColis', 'petitsColis'):
        return 1, 'colis', rnd.choice([2, 4, 7, 12, 18, 25]), 0.0, '60x40x40'
    if model == 'UPSMultiColis':
        n = rnd.choice([2, 3, 5, 8])
        return n, 'colis', n * rnd.choice([6, 9, 14]), 0.0, '60x40x40'
    n = rnd.choice([1, 2, 3, 4, 6, 10])
    return n, 'colis', n * rnd.choice([8, 15, 22, 35, 60]), 0.0, '%d colis 60x40x40' % n


def agreed_price(c, weight, parcels, dist):
    """A plausible agreed price and its detail text."""
    f = factor(dist)
    if c['model'] in ('Palettes', 'Methode Palettes'):
        base = money(62 * parcels ** 0.86 * f)
        detail = 'Dep %s-%d Pal tarif %s ' % ('', parcels, fr(base))
    elif c['model'] == 'Methode Plancher':
        base = money((95 + 78 * max(1.2, parcels * 0.4)) * f)
        detail = 'Plancher:%s Prix: %s  ' % (str(round(parcels * 0.4, 1)).replace('.', ','), fr(base))
    elif c['model'] in ('UPSDocs', 'UPS', 'UPSMonoColis', 'UPSMultiColis', 'petitsColis'):
        base = money((10 + 1.5 * weight) * f)
        detail = ' Express/ tarif %s ' % fr(base)
    else:
        base = money((30 + 0.11 * weight) * f)
        detail = 'PP %d kg tarif %s ' % (weight, fr(base))
    fuel = money(base * c['fuel'] / 100) if c['fuel'] else 0
    total = money(base + c['stamp'] + fuel)
    if c['stamp']:
        detail += ' Timbre : %s ' % fr(c['stamp'])
    if fuel:
        detail += 'Majo conj : %s  ' % fr(fuel)
    return total, detail[:120]


# status plan: (status, count, age range in days of the creation date)
PLAN = [('Prête', 14, (0, 4)), ('Commandée', 14, (0, 7)), ('CdeTCP', 4, (0, 3)), ('TCPok', 6, (1, 10)),
        ('Ramassée', 14, (1, 10)), ('Livrée', 80, (0, 720)), ('R_Cdée', 3, (2, 15)), ('R_Rssée', 3, (3, 20)),
        ('R_Livrée', 4, (10, 120))]
orders = []
for status, count, (lo, hi) in PLAN:
    for k in range(count):
        age = lo + (hi - lo) * k // max(1, count - 1) if status == 'Livrée' else rnd.randint(lo, hi)
        if status == 'Livrée' and k in (1, 2, 3):
            age = k + 1  # a few delivered this week, delivered today
        orders.append(dict(status=status, age=age))
# Pickups: the client collects the goods itself at the site.
for k, status in enumerate(['En cours', 'Prête', 'Prête', 'Ramassée', 'Ramassée', 'Ramassée', 'Problème', 'Ramassée']):
    orders.append(dict(status=status, age=[0, 0, 2, 1, 3, 30, 5, 400][k], pickup=True))
orders.sort(key=lambda o: (-o['age'], o['status']))

COMMENTS = [None, None, None, 'Livraison sur rendez-vous', 'Hayon indispensable', 'Fragile, ne pas gerber',
            'Contre remboursement', 'Appeler le destinataire la veille']
INTERNAL = [None, None, 'Client à relancer pour la facture.', 'Tarif négocié par téléphone.',
            'Attention : quai étroit chez le destinataire.']

order_id = 1000
stage_id = 0
stages = []
livrees_site1 = []
today_deliveries = 0
fleet_orders = 0
w('/* ---------------------------------------------------------------- transport orders */')
for n, o in enumerate(orders):
    order_id += 1
    status = o['status']
    site = site_list[0] if n % 3 else site_list[1]
    site_addr = site['addresses'][0]
    si = 0 if site['id'] == 1 else 1
    client = client_list[(n * 5) % len(client_list)]
    dest = client['addresses'][n % len(client['addresses'])]
    dep = dest['cp'][:2]
    dist = DIST.get(dep, (None, None))[si] if dest['country'] == 'France' else FOREIGN[(dep, dest['country'])][si]
    age = o['age']
    if o.get('pickup'):
        carrier = enlevement
    elif status in ('Prête', 'Commandée', 'CdeTCP') and n % 3 == 1 and dest['country'] == 'France':
        carrier = principal
    elif dest['country'] != 'France':
        carrier = by_model[rnd.choice(['Methode ZEDUdoze', 'UPS', 'UPSMultiColis'])]
    else:
        carrier = priced[(n + n // len(priced)) % len(priced)]
    model = carrier.get('model') or 'Messagerie 01'
    parcels, kind, weight, floor, dim = consignment(model)
    nature = rnd.choice(NATURE_BY_KIND['docs' if model == 'UPSDocs' else ('pal' if kind == 'palette(s)' else 'colis')])
    inbound = (not o.get('pickup')) and n % 11 == 5  # from a supplier to the site
    if o.get('pickup'):
        src, src_type, src_company = dict(site_addr, name=site['name']), 'CLIENTS', client
        dst, dst_type, dst_company = dest, 'CLIENTS', client
    elif inbound:
        sup = supplier_list[n % len(supplier_list)]
        src, src_type, src_company = sup['addresses'][0], 'Fournisseurs', sup
        dst, dst_type, dst_company = site_addr, 'SITES', site
        dist = 30
    else:
        src, src_type, src_company = site_addr, 'Sites', site
        dst, dst_type, dst_company = dest, 'CLIENTS', client
    price, detail = (0, None) if carrier is enlevement else agreed_price(carrier, weight, parcels, dist)
    if carrier is principal:
        price, detail = money(price * 0.9), 'Flotte interne ' + detail
    port = money(price * rnd.choice([1.12, 1.18, 1.22, 1.3])) if price else money(25 + weight * 0.02)
    delivered = status in ('Livrée', 'R_Livrée')
    picked = delivered or status in ('Ramassée', 'R_Rssée', 'TCPok', 'Problème')
    created = day(age, '%02d:%02d' % (8 + n % 9, (n * 13) % 60))
    pickup_date = None
    delivery_date = None
    if picked and status != 'TCPok':
        pickup_date = day(max(age - 1, 0), '%02d:30' % (9 + n % 7)) if age else day(0, '07:45')
    if delivered:
        d = max(age - 2, 0)
        if status == 'Livrée' and not o.get('pickup') and today_deliveries < 3 and age <= 6:
            d = 0
            today_deliveries += 1
        delivery_date = day(d, '%02d:15' % (10 + n % 6))
    real_cost = None
    if delivered and carrier is not enlevement and n % 5 != 0:
        real_cost = money(price * rnd.choice([1.0, 1.0, 0.98, 1.03, 1.05]))
    euro_in = parcels if kind == 'palette(s)' and picked and n % 2 == 0 and carrier is not enlevement else 0
    euro_back = (parcels if n % 3 else max(parcels - 1, 0)) if euro_in and delivered else 0
    cod = 850.0 if n % 17 == 3 and carrier is not enlevement else None
    row = dict(
        R_ID=src_company['id'], R_ID_COURANT=src_company['code'], R_TYPE=src_type, R_NOM=src['name'][:30],
        R_RUE_1=src['street'], R_RUE_2=src['rue2'], R_CODE_POSTAL=src['cp'], R_VILLE=src['city'],
        R_PAYS=src['country'], R_TELEPHONE=src['phone'], R_EMAIL=(src['mail'] or '')[:40] or None,
        R_HORAIRES=src['hours'], R_INFOS_1=src['infos1'], R_INFOS_2=src['infos2'],
        L_TYPE=dst_type, L_ID=dst_company['id'], L_ID_COURANT=dst_company['code'], L_NOM=dst['name'][:30],
        L_RUE_1=dst['street'], L_RUE_2=dst['rue2'], L_CODE_POSTAL=dst['cp'], L_VILLE=dst['city'],
        L_PAYS=dst['country'], L_TELEPHONE=dst['phone'], L_EMAIL=(dst['mail'] or '')[:40] or None,
        L_HORAIRES=dst['hours'], L_INFOS_1=dst['infos1'], L_INFOS_2=dst['infos2'],
        C_DATE_PRET=rnd.choice(['de suite', 'de suite', 'demain matin', 'à partir de 14h']),
        C_DATE_LIVRAISON=rnd.choice(['sous 48 h', 'le lendemain avant midi', 'dans la semaine', 'sur rendez-vous']),
        C_NOMBRE_COLIS=parcels, C_COLIS_PAL=kind, C_POIDS=weight, C_LINEAIRE=floor, C_DIMENSION=dim,
        C_NATURE=nature,
        C_PRIX_CONVENU=price or None, C_MONNAIE_CONVENU='€', C_PRIX_CONVENU_DETAIL=detail,
        C_PRIX_FACTURE=real_cost, C_MONNAIE_FACTURE='€',
        C_PORT_AVANCE=port, C_MONNAIE_PORT_AVANCE='€', C_PORT_AVANCE_DETAIL='Port %s €' % fr(port),
        C_MONNAIE_LOCALE='€', C_VALEUR=float(weight * 12), C_MONNAIE_VALEUR='€', C_PAYEUR=client['id'],
        C_REMBOURSEMENT=cod, C_MONNAIE_REMBOURSEMENT='€',
        C_EUROP_CHARG=euro_in, C_EUROP_RENDU=euro_back, C_COMMENTAIRE=COMMENTS[n % len(COMMENTS)],
        T_ID=carrier['id'], T_NOM=carrier['name'], T_TELECOPIE=carrier['fax'],
        T_NUMERO_RECEPICE=('R%07d' % (order_id * 31 % 10000000)) if picked and carrier is not enlevement else None,
        T_TYPE='FRANCO' if n % 6 else 'PORT DU',
        S_ID=order_id, S_ID_COMPTE=str(client['id']), S_ID_COMPTE_TYPE='Clients', S_ID_SITE=site['id'],
        S_NOM_PREPARATEUR=rnd.choice(['Karim', 'Julie', 'Marc', None]),
        S_NOM_EMETTEUR='admin' if site['id'] == 1 else 'dupont',
        S_DATE_CREATION=created, S_DATE_ENLEVEMENT=pickup_date, S_DATE_LIVRAISON=delivery_date,
        S_COMMENTAIRE_INTERNE=INTERNAL[n % len(INTERNAL)], S_SUIVI=status, S_CA=port, S_MONNAIE_CA='€',
        S_REF_CLIENT='CMD-%05d' % (order_id * 7 % 100000) if n % 3 == 0 else None,
        S_ID_PARTENAIRE=(880000 + order_id) if status == 'TCPok' else None,
        P_TYPE='Clients', P_ID=client['id'], P_ID_COURANT=client['code'])
    if carrier is principal and fleet_orders % 2 == 0:
        # every other order of the own fleet already has its driver on today's tour
        drv = (fleet_orders // 2) % 3
        row.update(D_ID=drv + 1, D_SURNOM=DRIVERS[drv][0])
    if carrier is principal:
        fleet_orders += 1
    insert('LIVRAISONS0', row)
    o.update(id=order_id, row=row, site=site, client=client, carrier=carrier)
    if status == 'Livrée' and site['id'] == 1 and carrier is not enlevement and age > 40:
        livrees_site1.append(o)
w()

w('-- Euro-pallet returns recorded without a transport.')
for k, (cname, qty, age) in enumerate([('Palettes Express Lyonnais', 6, 20), ('Bernard Palettes', 4, 9),
                                       ('Transports Girard', 3, 2)]):
    order_id += 1
    c = companies[cname]
    insert('LIVRAISONS0', dict(S_ID=order_id, S_ID_SITE=1, L_TYPE='TRANSPORTEURS', C_NATURE='Europalettes_',
                               C_EUROP_RENDU=qty, T_ID=c['id'], T_NOM=c['name'], S_DATE_CREATION=day(age, '16:00'),
                               S_DATE_ENLEVEMENT=day(age, '15:30'), S_DATE_LIVRAISON=day(age, '15:30'),
                               S_SUIVI='Livrée'))
w()

# ------------------------------------------------------------------ stages
w('/* ---------------------------------------------------------------- stages: the first stage of every order')
w('   past "Prête", the open stages of the own fleet are planned today with drivers and vehicles */')
STAGE_COLS = ['R_TYPE', 'R_ID', 'R_ID_COURANT', 'R_NOM', 'R_RUE_1', 'R_RUE_2', 'R_CODE_POSTAL', 'R_VILLE', 'R_PAYS',
              'R_TELEPHONE', 'R_TELECOPIE', 'R_EMAIL', 'R_HORAIRES', 'R_INFOS_1', 'R_INFOS_2', 'L_TYPE', 'L_ID',
              'L_ID_COURANT', 'L_NOM', 'L_RUE_1', 'L_RUE_2', 'L_CODE_POSTAL', 'L_VILLE', 'L_PAYS', 'L_TELEPHONE',
              'L_TELECOPIE', 'L_EMAIL', 'L_HORAIRES', 'L_INFOS_1', 'L_INFOS_2', 'C_DATE_PRET', 'C_DATE_LIVRAISON',
              'C_NOMBRE_COLIS', 'C_COLIS_PAL', 'C_POIDS', 'C_LINEAIRE', 'C_DIMENSION', 'C_NATURE', 'C_PRIX_CONVENU',
              'C_MONNAIE_CONVENU', 'C_PRIX_FACTURE', 'C_MONNAIE_FACTURE', 'C_PRIX_CONVENU_DETAIL', 'C_EUROP_CHARG',
              'C_EUROP_RENDU', 'C_COMMENTAIRE', 'T_ID', 'T_NOM', 'T_NUMERO_RECEPICE', 'T_TELECOPIE',
              'S_DATE_ENLEVEMENT', 'S_DATE_LIVRAISON', 'S_SUIVI', 'P_TYPE', 'P_ID', 'P_ID_COURANT', 'D_ID',
              'D_SURNOM']
fleet_slot = 0

# A few open stages of the Lyon site planned on the coming days with a driver and a vehicle of the site, so that
# the tour planning has work ahead.
COMING = {'left': 6, 'slot': 0}
LYON_CREW = [(1, 1), (2, 2), (3, 3), (5, 5)]  # (driver, vehicle)


def plan_coming_days(row, o):
    if COMING['left'] == 0 or o['site']['id'] != 1 or o['status'] not in ('Prête', 'Commandée'):
        return
    k = COMING['slot']
    drv, veh = LYON_CREW[k % len(LYON_CREW)]
    ahead = 1 + k // 2
    h = 8 + (k % 2) * 5
    row.update(D_ID=drv, D_SURNOM=DRIVERS[drv - 1][0], V_ID=veh, V_NOM=VEHICLES[veh - 1][0],
               S_DATE_ENLEVEMENT=day(-ahead, '%02d:00' % h), S_DATE_LIVRAISON=day(-ahead, '%02d:30' % (h + 2)),
               R_ID_TRI=1, L_ID_TRI=2)
    COMING['slot'] += 1
    COMING['left'] -= 1


def first_stage(order_row, order_id_):
    """The first stage of an order, made from the order as the program makes it when the order is first saved."""
    global stage_id
    stage_id += 1
    row = {k: order_row.get(k) for k in STAGE_COLS}
    row.update(ID=stage_id, S_ID_LIVRAISONS=order_id_,
               S_COMMENTAIRE_INTERNE=(order_row.get('S_COMMENTAIRE_INTERNE') or '')[:80] or None)
    return row


for o in orders:
    if o['carrier'] is enlevement:
        continue
    row = first_stage(o['row'], o['id'])
    if o['carrier'] is principal:
        # today's tour: pickup in the morning, delivery a few hours later; every other stage still unassigned
        h = 7 + (fleet_slot % 5) * 2
        row['S_DATE_ENLEVEMENT'] = day(0, '%02d:00' % h)
        row['S_DATE_LIVRAISON'] = day(0, '%02d:30' % (h + 1))
        if row['D_ID']:
            drv = row['D_ID'] - 1
            row.update(V_ID=drv + 1, V_NOM=VEHICLES[drv][0], R_ID_TRI=1, L_ID_TRI=2)
        fleet_slot += 1
    else:
        plan_coming_days(row, o)
    insert('LIVRAISONS_ETAPES', row)
w()

# ------------------------------------------------------------------ invoices
w('/* ---------------------------------------------------------------- client invoices of the Lyon site */')
inv_id = 0
line_id = 0
by_client = {}
for o in livrees_site1:
    by_client.setdefault(o['client']['id'], []).append(o)
seller = site_list[0]
sb = billing[1]
for cid, lst in sorted(by_client.items(), key=lambda kv: -len(kv[1]))[:4]:
    lst = sorted(lst, key=lambda o: -o['age'])[:6]
    if len(lst) < 2:
        continue
    inv_id += 1
    client = lst[0]['client']
    inv_age = min(o['age'] for o in lst) - 5
    cb = billing.get(cid, {})
    total = 0
    for g, o in enumerate(lst, 1):
        line_id += 1
        r = o['row']
        total += r['C_PORT_AVANCE']
        insert('FACTURE_DETAILS', dict(
            ID=line_id, ID_FACTURE=inv_id, ID_GROUPE_TRI=g, ID_TRI=1, QUANTITE=1, CODE_ARTICLE='TRANSPORT',
            REFERENCE=('Transport n° %d %s - %s, %d %s, %d kg' % (o['id'], r['R_VILLE'], r['L_VILLE'],
                                                                 r['C_NOMBRE_COLIS'], r['C_COLIS_PAL'],
                                                                 r['C_POIDS']))[:100],
            PRIX_UNITAIRE=r['C_PORT_AVANCE'], PRIX_TOTAL=r['C_PORT_AVANCE'], JB_DATE=day(max(o['age'] - 1, 0)),
            JB_CMR=r['T_NUMERO_RECEPICE'], JB_RAMASSE=r['R_NOM'] + ' ' + r['R_VILLE'],
            JB_LIVRAISON=r['L_NOM'] + ' ' + r['L_VILLE']))
        w('UPDATE LIVRAISONS0 SET S_FACTURE_NUM = %d, S_FACTURE_DATE = %s WHERE S_ID = %d;'
          % (inv_id, day(inv_age).s, o['id']))
    total = money(total)
    vat = money(total * 0.2)
    insert('FACTURES', dict(
        ID=inv_id, V_SIRET='81234567800011', V_SIREN=sb['F_SIREN'], V_NOM=sb['F_NOM'][:30], V_RUE_1=seller['street'],
        V_CODE_POSTAL=seller['cp'], V_VILLE=seller['city'], V_PAYS='France', V_TELEPHONE=seller['phone'],
        V_RCS=sb['F_RCS'], V_CGA=sb['F_CGA'], V_TVA=sb['F_TVA'], V_TVA_INTRACOMMUNAUTAIRE=sb['F_TVA_INTRACOMMUNAUTAIRE'],
        V_APE='4941A', V_PIED_FACTURE='Cadrelle Transport SAS au capital de 250 000 €.',
        C_ID_CLIENT=cid, C_NOM=client['name'], C_RUE_1=client['street'], C_CODE_POSTAL=client['cp'],
        C_VILLE=client['city'], C_PAYS=client['country'], F_SIREN=cb.get('F_SIREN'), F_NOM=client['name'],
        F_RUE_1=client['street'], F_CODE_POSTAL=client['cp'], F_VILLE=client['city'], F_PAYS=client['country'],
        F_TVA='20', F_TVA_INTRACOMMUNAUTAIRE=cb.get('F_TVA'), F_ECHEANCE=cb.get('F_ECHEANCE'),
        F_ID='LYO%d' % inv_id, F_TYPE='Facture Transport', F_DATECREATION=day(inv_age), F_TERME=day(inv_age - 45),
        F_DATE_REGLEMENT=day(inv_age - 40) if inv_age > 60 else None, F_ETAT='Réglée' if inv_age > 60 else 'Émise',
        F_PRIX_HT=total, F_MAJC=0, F_PMAJC=0, F_PTVA=vat, F_PRIX_TTC=money(total + vat), F_MONNAIE='€'))
w()

# ------------------------------------------------------------------ euro-pallet accounts and real costs
def pallet_history():
    """Fourteen months of euro-pallet accounts for the pallet carriers: delivered transports that load pallets
    (each a copy of one of the carrier's delivered orders, with its real cost) and the returns the carriers made
    without a transport."""
    global order_id
    w('/* ---------------------------------------------------------------- euro-pallet movements and returns of the')
    w('   last fourteen months */')
    prnd = random.Random(6030)
    for k, cname in enumerate(['Palettes Express Lyonnais', 'Bernard Palettes', 'Transports Girard',
                               'Plateaux Rhône-Alpes', 'Transports Martin Europe']):
        c = companies[cname]
        models = [o for o in orders if o['status'] == 'Livrée' and not o.get('pickup')
                  and o['row']['C_COLIS_PAL'] == 'palette(s)' and o['row']['L_TYPE'] == 'CLIENTS']
        loaded = 0
        for age in range(425 - 7 * k, 3, -19 - 2 * k):
            order_id += 1
            row = dict(prnd.choice(models)['row'])
            pallets = prnd.choice([2, 3, 4, 5, 6, 8, 10])
            price = money(62 * pallets ** 0.86 * prnd.choice([1.0, 1.2, 1.5, 1.8]))
            back = 0 if age < 30 or prnd.random() < 0.35 else prnd.randint(max(pallets - 3, 0), pallets)
            row.update(S_ID=order_id, T_ID=c['id'], T_NOM=c['name'], T_TELECOPIE=c['fax'],
                       T_NUMERO_RECEPICE='R%07d' % (order_id * 31 % 10000000),
                       C_NOMBRE_COLIS=pallets, C_POIDS=pallets * prnd.choice([250, 320, 400]),
                       C_LINEAIRE=round(pallets * 0.4 + 0.05, 1), C_EUROP_CHARG=pallets, C_EUROP_RENDU=back,
                       C_PRIX_CONVENU=price, C_PRIX_CONVENU_DETAIL='Dep %d Pal tarif %s ' % (pallets, fr(price)),
                       C_PRIX_FACTURE=money(price * prnd.choice([1.0, 1.0, 0.97, 1.04])),
                       C_PORT_AVANCE=money(price * prnd.choice([1.12, 1.2, 1.25])),
                       S_DATE_CREATION=day(age + 2, '%02d:10' % (8 + age % 9)),
                       S_DATE_ENLEVEMENT=day(age, '%02d:30' % (9 + age % 7)),
                       S_DATE_LIVRAISON=day(max(age - 1, 1), '%02d:15' % (10 + age % 6)),
                       S_SUIVI='Livrée', S_REF_CLIENT=None, S_ID_PARTENAIRE=None, S_FACTURE_NUM=None,
                       S_FACTURE_DATE=None, D_ID=None, D_SURNOM=None)
            row['S_CA'] = row['C_PORT_AVANCE']
            row['C_PORT_AVANCE_DETAIL'] = 'Port %s €' % fr(row['C_PORT_AVANCE'])
            insert('LIVRAISONS0', row)
            insert('LIVRAISONS_ETAPES', first_stage(row, order_id))  # a delivered transport has its stage
            loaded += pallets - back
            if loaded >= 8 and age > 10:
                # the carrier brings back part of what it owes, without a transport
                order_id += 1
                qty = prnd.randint(3, loaded)
                loaded -= qty
                insert('LIVRAISONS0', dict(S_ID=order_id, S_ID_SITE=1, L_TYPE='TRANSPORTEURS',
                                           C_NATURE='Europalettes_', C_EUROP_RENDU=qty, T_ID=c['id'],
                                           T_NOM=c['name'], S_DATE_CREATION=day(age - 5, '16:00'),
                                           S_DATE_ENLEVEMENT=day(age - 5, '15:30'),
                                           S_DATE_LIVRAISON=day(age - 5, '15:30'), S_SUIVI='Livrée'))
    w()


pallet_history()

# ------------------------------------------------------------------ generators
w('/* ---------------------------------------------------------------- generators past the identifiers used */')
gens = [('GEN_ENTREPRISES_ID', ent_id), ('GEN_ENTREPRISES_ADRESSES_ID', addr_id),
        ('GEN_ENTREPRISES_CONTACTS_ID', contact_id), ('GEN_ENTREPRISES_FACTURATION_ID', fact_id),
        ('GEN_CLIENTS_ID', cat_counter['Clients']), ('GEN_SITES_ID', cat_counter['Sites']),
        ('GEN_FOURNISSEURS_ID', cat_counter['Fournisseurs']), ('GEN_TRANSPORTEURS_ID', cat_counter['Transporteurs']),
        ('GEN_TRANSPORTEURS0_ID', t0_id), ('GEN_TRANSPORTEUR0_REGION_ID', reg_id), ('GEN_TRANSPORT_TARIFS_ID', tar_id),
        ('GEN_CHAUFFEURS_ID', len(DRIVERS)), ('GEN_VEHICULES_ID', len(VEHICLES)), ('GEN_PAYS_ID', 6),
        ('GEN_CODESPOSTAUX_ID', len(POSTAL)), ('GEN_LIVRAISONS_NATURE_ID', len(NATURES)),
        ('GEN_LIVRAISONS_ID', order_id), ('GEN_LIVRAISONS_ETAPES_ID', stage_id), ('GEN_FACTURES_ID', inv_id),
        ('GEN_FACTURE_DETAILS_ID', line_id)]
for g, v in gens:
    w('ALTER SEQUENCE %s RESTART WITH %d;' % (g, v))
w("-- The category rows were numbered by their trigger, one per company.")
w()
w('COMMIT;')

open(OUT, 'w', encoding='utf-8').write('\n'.join(out) + '\n')
print('orders', len(orders) + 3, 'stages', stage_id, 'tariffs', tar_id, 'invoices', inv_id, file=sys.stderr)
