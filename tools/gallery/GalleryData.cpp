/*
 * Builds the demo data the gallery shows. A fixed table of six deliveries is copied into a typed
 * record set: dates are counted from a start day, and each row gets a generated PNG badge in its
 * picture field. makeIcon draws a rounded square with white letters; it makes those badges and
 * also the icons used elsewhere in the gallery. The set is returned positioned on its first
 * record, ready to be bound to controls.
 */
#include "GalleryData.h"

#include <QBuffer>
#include <QPainter>

using platform::FieldType;

namespace
{

// One demo delivery. The text fields are UTF-8 literals, and poids and devis fill the weight and
// quoted-price fields.
struct Delivery {
    int id;
    const char *client, *ville, *cp, *ramasse, *livraison, *transporteur, *suivi, *role;
    double poids, devis;
    int creationDay, pickupDay; // days from 01/12/2026; pickup -1: not yet
};

// The position of a row in this array also picks its badge colour and decides whether it gets a
// delivery date.
const Delivery rows[] = {
    {1042, "Boulangeries Martin", "Lyon", "69003", "Entrepôt Vénissieux", "Boulangerie Martin - Brest", "Géodis",
     "Prête", "admin", 820, 412.5, 1, -1},
    {1043, "Papeteries Durand", "Annecy", "74000", "Papeteries Durand - Annecy", "Librairie du Port - Caen",
     "Kuehne Nagel", "Commandée", "manager", 1450, 689.9, 2, 4},
    {1044, "Fromagerie Bernard", "Albi", "81000", "Fromagerie Bernard - Albi", "Halles de Lille", "Transports Petit",
     "Ramassée", "SuperUser", 312.4, 198.0, 3, 5},
    {1045, "Menuiserie Roux", "Gap", "05000", "Menuiserie Roux - Gap", "Chantier Brun - Valence", "Dachser", "Livrée",
     "manager", 2380, 1250.75, 4, 6},
    {1046, "Cave Lefèvre", "Beaune", "21200", "Cave Lefèvre - Beaune", "Restaurant Le Quai - Nantes", "Géodis", "Prête",
     "admin", 96.5, 74.2, 5, -1},
    {1047, "Textiles Moreau", "Roubaix", "59100", "Textiles Moreau - Roubaix", "Boutique Moreau - Metz", "Heppner",
     "Commandée", "admin", 640, 356.0, 6, 8},
};

// Encodes the pixmap as PNG into an in-memory buffer, so the picture can be stored as bytes in a
// record field.
QByteArray pngOf(const QPixmap &pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Draws a size × size square with a transparent background. For size 96 the rectangle runs from 1
// to 95 (94 px wide), its corner radius is 16, and the font is 96*2/5 = 38 px with integer
// division.
QPixmap makeIcon(const QColor &colour, const QString &letters, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    // The border uses a darker shade of the fill so the square stays visible on a background of
    // the same colour.
    p.setPen(colour.darker(130));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size * 2 / 5);
    p.setFont(font);
    // The pen becomes white only after the rectangle is drawn, so the border keeps the darker
    // colour.
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    return pixmap;
}

// All fields are added before open(), and every row is appended and posted afterwards.
std::unique_ptr<platform::RecordSet> makeDeliveries()
{
    auto set = std::make_unique<platform::RecordSet>();
    set->addField("S_ID", FieldType::Integer).setDisplayLabel("N°");
    set->addField("S_DATE_CREATION", FieldType::Date).setDisplayFormat("dd/MM/yyyy");
    set->addField("S_DATE_ENLEVEMENT", FieldType::DateTime);
    set->addField("S_DATE_LIVRAISON", FieldType::DateTime);
    set->addField("P_NOM", FieldType::String, 30);
    set->addField("P_VILLE", FieldType::String, 30);
    set->addField("P_CODE_POSTAL", FieldType::String, 10);
    set->addField("Ramasses", FieldType::String, 60);
    set->addField("Livraisons", FieldType::String, 60);
    set->addField("T_NOM", FieldType::String, 30);
    set->addField("S_SUIVI", FieldType::String, 10);
    set->addField("ROLE", FieldType::String, 10);
    set->addField("C_POIDS", FieldType::Float).setDisplayFormat("#");
    set->addField("C_PRIX_CONVENU", FieldType::Currency).setDisplayFormat("#.00");
    set->addField("INFOS", FieldType::Memo);
    set->addField("PHOTO", FieldType::Graphic);
    set->open();
    // The day offsets in the rows count from this date; for example creationDay 1 gives
    // 02/12/2026.
    const QDate start(2026, 12, 1);
    // Six colours for six rows; i % 6 picks one per row.
    const QColor colours[] = {"#2e7d5b", "#3d6fb6", "#b5651d", "#7b4fa0", "#a33b3b", "#40808a"};
    int i = 0;
    for (const Delivery &d : rows) {
        set->append();
        set->field("S_ID").setAsInteger(d.id);
        set->field("S_DATE_CREATION").setAsDate(start.addDays(d.creationDay));
        // A pickup day of -1 leaves the pickup date unset.
        if (d.pickupDay >= 0)
            set->field("S_DATE_ENLEVEMENT").setAsDateTime(QDateTime(start.addDays(d.pickupDay), QTime(9, 30)));
        // Only odd-indexed rows with a pickup get a delivery date, on the day after pickup at
        // 15:00. Row 1 (1043, pickup day 4) is delivered on 06/12/2026, and rows 3 and 5 likewise.
        if (d.pickupDay >= 0 && i % 2 == 1)
            set->field("S_DATE_LIVRAISON").setAsDateTime(QDateTime(start.addDays(d.pickupDay + 1), QTime(15, 0)));
        // fromUtf8 keeps the accented letters of the literals intact.
        set->field("P_NOM").setAsString(QString::fromUtf8(d.client));
        set->field("P_VILLE").setAsString(QString::fromUtf8(d.ville));
        set->field("P_CODE_POSTAL").setAsString(QString::fromUtf8(d.cp));
        set->field("Ramasses").setAsString(QString::fromUtf8(d.ramasse));
        set->field("Livraisons").setAsString(QString::fromUtf8(d.livraison));
        set->field("T_NOM").setAsString(QString::fromUtf8(d.transporteur));
        set->field("S_SUIVI").setAsString(QString::fromUtf8(d.suivi));
        set->field("ROLE").setAsString(QString::fromUtf8(d.role));
        set->field("C_POIDS").setAsFloat(d.poids);
        // The quoted price is set through setAsFloat even though the field is declared as
        // Currency.
        set->field("C_PRIX_CONVENU").setAsFloat(d.devis);
        // The memo holds two lines, and the quay number is i + 2, so the first row reads "Quai n°
        // 2".
        set->field("INFOS").setAsString(QString::fromUtf8("Quai n° %1\nPrévenir 30 min avant l'arrivée.").arg(i + 2));
        // The initials are the first two letters of the client's second word, in upper case:
        // "Boulangeries Martin" gives "MA". A one-word client name would give empty initials.
        const QString initials = QString::fromUtf8(d.client).section(' ', 1, 1).left(2).toUpper();
        set->field("PHOTO").setAsBytes(pngOf(makeIcon(colours[i % 6], initials, 96)));
        // post() stores the row before the loop appends the next one.
        set->post();
        ++i;
    }
    // The set is left on the first record (1042), so every control bound to it starts there.
    set->first();
    return set;
}
