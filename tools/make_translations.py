#!/usr/bin/env python3
"""Writes Resources/MultiLanguage.plist, the translation table, from the rows below.

Each key is an English text exactly as the code shows it; its array holds the text in the 32
languages of the language list, in id order (0 English first). Add a row here and rerun:

    tools/make_translations.py
"""
import os
import sys
from xml.sax.saxutils import escape

LANGUAGES = ["en", "fr", "de", "nl", "zh", "it", "id", "ko", "ar", "vi", "es", "fa", "pt", "ja", "ru", "hi",
             "el", "tr", "th", "hu", "ms", "fil", "tl", "pa", "ha", "my", "uk", "ro", "ta", "bn", "te", "pl"]

# English text -> the other 31 languages, in the order of LANGUAGES[1:].
ROWS = {
    "Play": ["Jouer", "Spielen", "Spelen", "开始", "Gioca", "Main", "플레이", "العب", "Chơi", "Jugar", "بازی",
             "Jogar", "プレイ", "Играть", "खेलें", "Παίξε", "Oyna", "เล่น", "Játék", "Main", "Maglaro", "Maglaro",
             "ਖੇਡੋ", "Yi wasa", "ကစားမည်", "Грати", "Joacă", "விளையாடு", "খেলুন", "ఆడండి", "Graj"],
    "Yes": ["Oui", "Ja", "Ja", "是", "Sì", "Ya", "예", "نعم", "Có", "Sí", "بله", "Sim", "はい", "Да", "हाँ", "Ναι",
            "Evet", "ใช่", "Igen", "Ya", "Oo", "Oo", "ਹਾਂ", "Ee", "ဟုတ်ကဲ့", "Так", "Da", "ஆம்", "হ্যাঁ", "అవును",
            "Tak"],
    "No": ["Non", "Nein", "Nee", "否", "No", "Tidak", "아니요", "لا", "Không", "No", "خیر", "Não", "いいえ", "Нет",
           "नहीं", "Όχι", "Hayır", "ไม่", "Nem", "Tidak", "Hindi", "Hindi", "ਨਹੀਂ", "A'a", "မဟုတ်ပါ", "Ні", "Nu",
           "இல்லை", "না", "కాదు", "Nie"],
    "OK": ["OK", "OK", "OK", "确定", "OK", "OK", "확인", "حسنًا", "OK", "Aceptar", "باشه", "OK", "OK", "ОК",
           "ठीक है", "Εντάξει", "Tamam", "ตกลง", "OK", "OK", "OK", "OK", "ਠੀਕ ਹੈ", "To", "အိုကေ", "Гаразд", "OK",
           "சரி", "ঠিক আছে", "సరే", "OK"],
    "Settings": ["Paramètres", "Einstellungen", "Instellingen", "设置", "Impostazioni", "Pengaturan", "설정",
                 "الإعدادات", "Cài đặt", "Ajustes", "تنظیمات", "Configurações", "設定", "Настройки", "सेटिंग्स",
                 "Ρυθμίσεις", "Ayarlar", "การตั้งค่า", "Beállítások", "Tetapan", "Mga Setting", "Mga Setting",
                 "ਸੈਟਿੰਗਾਂ", "Saituna", "ဆက်တင်များ", "Налаштування", "Setări", "அமைப்புகள்", "সেটিংস",
                 "సెట్టింగ్‌లు", "Ustawienia"],
    "Loading...": ["Chargement...", "Wird geladen...", "Laden...", "加载中...", "Caricamento...", "Memuat...",
                   "로딩 중...", "جارٍ التحميل...", "Đang tải...", "Cargando...", "در حال بارگذاری...",
                   "Carregando...", "読み込み中...", "Загрузка...", "लोड हो रहा है...", "Φόρτωση...",
                   "Yükleniyor...", "กำลังโหลด...", "Betöltés...", "Memuatkan...", "Naglo-load...",
                   "Naglo-load...", "ਲੋਡ ਹੋ ਰਿਹਾ ਹੈ...", "Ana lodawa...", "ဖွင့်နေသည်...", "Завантаження...",
                   "Se încarcă...", "ஏற்றுகிறது...", "লোড হচ্ছে...", "లోడ్ అవుతోంది...", "Ładowanie..."],
    "Claim": ["Récupérer", "Abholen", "Ophalen", "领取", "Riscuoti", "Klaim", "받기", "استلام", "Nhận", "Reclamar",
              "دریافت", "Resgatar", "受け取る", "Забрать", "प्राप्त करें", "Παραλαβή", "Al", "รับ", "Átvétel",
              "Tuntut", "Kunin", "Kunin", "ਪ੍ਰਾਪਤ ਕਰੋ", "Karɓa", "ရယူမည်", "Забрати", "Revendică", "பெறு",
              "সংগ্রহ করুন", "పొందండి", "Odbierz"],
    "Claimed": ["Récupéré", "Abgeholt", "Opgehaald", "已领取", "Riscosso", "Diklaim", "받음", "تم الاستلام",
                "Đã nhận", "Reclamado", "دریافت شد", "Resgatado", "受け取り済み", "Получено", "प्राप्त किया",
                "Παραλήφθηκε", "Alındı", "รับแล้ว", "Átvéve", "Dituntut", "Nakuha na", "Nakuha na",
                "ਪ੍ਰਾਪਤ ਕੀਤਾ", "An karɓa", "ရယူပြီး", "Отримано", "Revendicat", "பெறப்பட்டது", "সংগৃহীত",
                "పొందారు", "Odebrano"],
    "Done": ["Terminé", "Fertig", "Klaar", "完成", "Fatto", "Selesai", "완료", "تم", "Xong", "Listo", "انجام شد",
             "Concluído", "完了", "Готово", "हो गया", "Τέλος", "Tamam", "เสร็จสิ้น", "Kész", "Selesai",
             "Tapos na", "Tapos na", "ਹੋ ਗਿਆ", "An gama", "ပြီးပါပြီ", "Готово", "Gata", "முடிந்தது", "সম্পন্ন",
             "పూర్తయింది", "Gotowe"],
    "Select Age": ["Choisir l'âge", "Alter wählen", "Kies leeftijd", "选择年龄", "Seleziona l'età", "Pilih Usia",
                   "나이 선택", "اختر العمر", "Chọn tuổi", "Selecciona la edad", "انتخاب سن", "Selecione a idade",
                   "年齢を選択", "Выберите возраст", "आयु चुनें", "Επιλέξτε ηλικία", "Yaş Seçin", "เลือกอายุ",
                   "Válassz életkort", "Pilih Umur", "Piliin ang Edad", "Piliin ang Edad", "ਉਮਰ ਚੁਣੋ", "Zaɓi Shekaru",
                   "အသက်ရွေးပါ", "Виберіть вік", "Selectează vârsta", "வயதைத் தேர்ந்தெடுக்கவும்", "বয়স নির্বাচন করুন",
                   "వయస్సును ఎంచుకోండి", "Wybierz wiek"],
}


def plist(rows):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<plist version="1.0">', "<dict>"]
    for key in sorted(rows):
        texts = [key] + rows[key]
        if len(texts) != len(LANGUAGES):
            sys.exit("%s: %d texts, want %d" % (key, len(texts), len(LANGUAGES)))
        out.append("  <key>%s</key>" % escape(key))
        out.append("  <array>")
        out.extend("    <string>%s</string>" % escape(text) for text in texts)
        out.append("  </array>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "Resources", "MultiLanguage.plist")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(plist(ROWS))
    print("translations: %d texts in %d languages" % (len(ROWS), len(LANGUAGES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
