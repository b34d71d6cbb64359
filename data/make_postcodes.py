#!/usr/bin/env python3
"""Writes data/codes_postaux_fr.tsv, the French postal codes and their towns, from two open-data packages
published on npm under the MIT licence (see data/codes_postaux_fr.LICENSE):

  codes-postaux 4.1.2                    the postal code / commune pairs
  @etalab/decoupage-administratif 6.0.0  the region of each commune and the region names

    python3 data/make_postcodes.py [OUTPUT]

Needs npm (`npm pack` fetches the two packages into a temporary folder). The program never runs this: the
written file is committed and is what the databases are loaded from.

One line per postal code and town, tab-separated, after a header naming the CODESPOSTAUX columns:
CODEPOSTAL, VILLE (the commune's name as written on an address; the arrondissements of Paris, Lyon and Marseille
under the city's name), PAYS ("France"), CODEINSEE (the official municipality code), CODEREGION, REGION.
"""
import json
import os
import subprocess
import sys
import tarfile
import tempfile

PACKAGES = ['codes-postaux@4.1.2', '@etalab/decoupage-administratif@6.0.0']
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'codes_postaux_fr.tsv')
COLUMNS = ['CODEPOSTAL', 'VILLE', 'PAYS', 'CODEINSEE', 'CODEREGION', 'REGION']
WIDTHS = {'CODEPOSTAL': 10, 'VILLE': 60, 'PAYS': 30, 'CODEINSEE': 5, 'CODEREGION': 2, 'REGION': 30}


def fetch(folder):
    subprocess.run(['npm', 'pack', '--silent'] + PACKAGES, cwd=folder, check=True, stdout=subprocess.DEVNULL)
    files = {}
    for name in os.listdir(folder):
        if name.endswith('.tgz'):
            with tarfile.open(os.path.join(folder, name)) as tar:
                for member in tar.getmembers():
                    if member.name in ('package/codes-postaux.json', 'package/data/communes.json',
                                       'package/data/regions.json'):
                        files[os.path.basename(member.name)] = json.load(tar.extractfile(member))
    return files['codes-postaux.json'], files['communes.json'], files['regions.json']


def main():
    with tempfile.TemporaryDirectory() as folder:
        pairs, communes, regions = fetch(folder)

    region_names = {r['code']: r['nom'] for r in regions}
    # A code may name a current commune and one of its delegated communes: the current commune wins.
    rank = {'commune-actuelle': 0, 'arrondissement-municipal': 0, 'commune-deleguee': 1, 'commune-associee': 2}
    by_code = {}
    for c in sorted(communes, key=lambda c: rank.get(c['type'], 3)):
        by_code.setdefault(c['code'], c)
    region_of_departement = {}
    for c in communes:
        if c['type'] == 'commune-actuelle' and c.get('region'):
            region_of_departement.setdefault(c['departement'], c['region'])

    rows, seen = [], set()
    for p in pairs:
        commune = by_code.get(p['codeCommune'])
        town = p['nomCommune']
        if commune and commune['type'] == 'arrondissement-municipal':
            town = by_code[commune['commune']]['nom']  # "Paris 11e Arrondissement" is written "Paris"
        if commune and commune.get('region'):
            region = commune['region']
        else:  # a commune merged since the postal list was made: the region of its department
            dep = p['codeCommune'][:3] if p['codeCommune'].startswith('97') else p['codeCommune'][:2]
            region = region_of_departement.get(dep, '')
        name = region_names.get(region, '')
        if len(region) > WIDTHS['CODEREGION']:  # an overseas collectivity (975 …): its name, no code
            region = ''
        key = (p['codePostal'], town)
        if key in seen:
            continue
        seen.add(key)
        row = {'CODEPOSTAL': p['codePostal'], 'VILLE': town, 'PAYS': 'France', 'CODEINSEE': p['codeCommune'],
               'CODEREGION': region, 'REGION': name}
        for column, width in WIDTHS.items():
            if len(row[column]) > width or '\t' in row[column] or '\n' in row[column]:
                raise SystemExit('%s too long or not plain: %r' % (column, row))
        rows.append(row)

    rows.sort(key=lambda r: (r['CODEPOSTAL'], r['VILLE'], r['CODEINSEE']))
    with open(OUT, 'w', encoding='utf-8', newline='\n') as out:
        out.write('\t'.join(COLUMNS) + '\n')
        for row in rows:
            out.write('\t'.join(row[c] for c in COLUMNS) + '\n')
    print('%d lignes écrites dans %s' % (len(rows), OUT))


if __name__ == '__main__':
    main()
