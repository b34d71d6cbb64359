#!/usr/bin/env python3
"""Writes data/EnvDL.odt, the freight envelope template (DL, 220 x 110 mm, landscape), deterministically:
python3 data/make_envelope.py [OUTPUT].

The program fills the document by its bookmarks: the value of each one goes right after it. Every bookmark
is a point bookmark at the end of its label, in its own paragraph (but "ville", which follows "dep").
"""
import os
import sys
import zipfile

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'EnvDL.odt')
STAMP = (2026, 12, 12, 0, 0, 0)

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" '
      'xmlns:dc="http://purl.org/dc/elements/1.1/"')
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n'
FONTS = ('<office:font-face-decls>'
         '<style:font-face style:name="DejaVu Sans" svg:font-family="\'DejaVu Sans\'" '
         'style:font-family-generic="swiss" style:font-pitch="variable"/>'
         '</office:font-face-decls>')


def paragraph_style(name, size, bold=False, color=None, before='0mm', after='0mm', parent='Standard'):
    text = f'fo:font-size="{size}"'
    if bold:
        text += ' fo:font-weight="bold"'
    if color:
        text += f' fo:color="{color}"'
    return (f'<style:style style:name="{name}" style:family="paragraph" style:parent-style-name="{parent}">'
            f'<style:paragraph-properties fo:margin-top="{before}" fo:margin-bottom="{after}"/>'
            f'<style:text-properties {text}/></style:style>')


STYLES = (HEAD + f'<office:document-styles {NS} office:version="1.2">' + FONTS +
          '<office:styles>'
          '<style:default-style style:family="paragraph">'
          '<style:paragraph-properties fo:margin-top="0mm" fo:margin-bottom="0mm"/>'
          '<style:text-properties style:font-name="DejaVu Sans" fo:font-size="9pt" fo:language="fr" '
          'fo:country="FR"/></style:default-style>'
          '<style:style style:name="Standard" style:family="paragraph" style:class="text"/>'
          + paragraph_style('Rubrique', '7pt', bold=True, color='#505050', after='1.2mm')
          + paragraph_style('Mention', '6.5pt', color='#707070', before='1mm')
          + paragraph_style('Transporteur', '12pt', bold=True)
          + paragraph_style('Colisage', '9pt', after='0.4mm')
          + paragraph_style('Destinataire_Nom', '12pt', bold=True, after='0.6mm')
          + paragraph_style('Destinataire', '10.5pt')
          + paragraph_style('Destinataire_Ville', '10.5pt', bold=True)
          + paragraph_style('Destinataire_Contact', '8.5pt', before='0.8mm')
          + '</office:styles>'
          '<office:automatic-styles>'
          '<style:page-layout style:name="PageDL">'
          '<style:page-layout-properties fo:page-width="220mm" fo:page-height="110mm" '
          'style:print-orientation="landscape" fo:margin-top="8mm" fo:margin-bottom="8mm" '
          'fo:margin-left="10mm" fo:margin-right="10mm"/>'
          '</style:page-layout>'
          '</office:automatic-styles>'
          '<office:master-styles>'
          '<style:master-page style:name="Standard" style:page-layout-name="PageDL"/>'
          '</office:master-styles>'
          '</office:document-styles>')


def cell_style(name, border):
    border_attr = f' fo:border="{border}"' if border else ' fo:border="none"'
    return (f'<style:style style:name="{name}" style:family="table-cell">'
            f'<style:table-cell-properties fo:padding="2mm" style:vertical-align="top"{border_attr}/>'
            '</style:style>')


AUTOMATIC = ('<office:automatic-styles>'
             '<style:style style:name="Enveloppe" style:family="table">'
             '<style:table-properties style:width="200mm" table:align="margins"/></style:style>'
             '<style:style style:name="Enveloppe.A" style:family="table-column">'
             '<style:table-column-properties style:column-width="88mm"/></style:style>'
             '<style:style style:name="Enveloppe.B" style:family="table-column">'
             '<style:table-column-properties style:column-width="112mm"/></style:style>'
             '<style:style style:name="Enveloppe.R1" style:family="table-row">'
             '<style:table-row-properties style:min-row-height="24mm"/></style:style>'
             + cell_style('Cadre', '0.3mm solid #000000')
             + cell_style('Libre', None)
             + cell_style('CadreDestinataire', '0.6mm solid #000000')
             + '</office:automatic-styles>')


def p(style, content=''):
    return f'<text:p text:style-name="{style}">{content}</text:p>'


def mark(name):
    return f'<text:bookmark text:name="{name}"/>'


def cell(style, *paragraphs):
    return f'<table:table-cell table:style-name="{style}" office:value-type="string">' + ''.join(paragraphs) + \
        '</table:table-cell>'


SENDER = cell('Cadre',
              p('Rubrique', 'EXPÉDITEUR'),
              p('Standard'), p('Standard'), p('Standard'),
              p('Mention', 'Cachet de l\'expéditeur'))
CARRIER = cell('Libre',
               p('Rubrique', 'TRANSPORTEUR'),
               p('Transporteur', mark('transporteur')))
CONSIGNMENT = cell('Cadre',
                   p('Rubrique', 'EXPÉDITION'),
                   p('Colisage', 'Date : ' + mark('date')),
                   p('Colisage', 'Nombre de colis : ' + mark('nbColis')),
                   p('Colisage', 'Poids (kg) : ' + mark('poids')),
                   p('Colisage', 'Dimensions : ' + mark('lineaire')),
                   p('Colisage', 'Horaires : ' + mark('horaire')),
                   p('Colisage', mark('infos1')),
                   p('Colisage', mark('infos2')))
RECIPIENT = cell('CadreDestinataire',
                 p('Rubrique', 'DESTINATAIRE'),
                 p('Destinataire_Nom', mark('nom')),
                 p('Destinataire', mark('rue1')),
                 p('Destinataire', mark('rue2')),
                 p('Destinataire_Ville', mark('dep') + '<text:s/>' + mark('ville')),
                 p('Destinataire', mark('pays')),
                 p('Destinataire_Contact', mark('tel')),
                 p('Destinataire_Contact', mark('fax')))

CONTENT = (HEAD + f'<office:document-content {NS} office:version="1.2">' + FONTS + AUTOMATIC +
           '<office:body><office:text>'
           '<table:table table:name="Enveloppe" table:style-name="Enveloppe">'
           '<table:table-column table:style-name="Enveloppe.A"/>'
           '<table:table-column table:style-name="Enveloppe.B"/>'
           '<table:table-row table:style-name="Enveloppe.R1">' + SENDER + CARRIER + '</table:table-row>'
           '<table:table-row>' + CONSIGNMENT + RECIPIENT + '</table:table-row>'
           '</table:table>'
           '</office:text></office:body></office:document-content>')

META = (HEAD + f'<office:document-meta {NS} office:version="1.2"><office:meta>'
        '<dc:title>Enveloppe de fret DL</dc:title>'
        '<meta:generator>Cadrelle Transport</meta:generator>'
        '</office:meta></office:document-meta>')

MANIFEST = (HEAD + '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
            'manifest:version="1.2">'
            '<manifest:file-entry manifest:full-path="/" manifest:version="1.2" '
            'manifest:media-type="application/vnd.oasis.opendocument.text"/>'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
            '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
            '<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>'
            '</manifest:manifest>')


def entry(name, stored=False):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    info.create_system = 3
    info.external_attr = 0o644 << 16
    return info


def main():
    with zipfile.ZipFile(OUT, 'w') as odt:
        odt.writestr(entry('mimetype', stored=True), 'application/vnd.oasis.opendocument.text')
        odt.writestr(entry('content.xml'), CONTENT.encode('utf-8'), compresslevel=9)
        odt.writestr(entry('styles.xml'), STYLES.encode('utf-8'), compresslevel=9)
        odt.writestr(entry('meta.xml'), META.encode('utf-8'), compresslevel=9)
        odt.writestr(entry('META-INF/manifest.xml'), MANIFEST.encode('utf-8'), compresslevel=9)


if __name__ == '__main__':
    main()
